// Report designs as a hostile file would come: whatever loads must be written back as the
// very bytes it was read from, and what is written must load again to the same text; a
// design that does not load is refused with a ReportError and leaves the report as it was.
#include "FuzzCheck.h"

#include "engine/Report.h"
#include "engine/ReportError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    report::Report design;
    const QByteArray empty = design.save();
    try {
        design.load(bytes);
    } catch (const report::ReportError &) {
        FUZZ_CHECK(design.save() == empty, "a failed load changed the report");
        return 0;
    }
    const QByteArray saved = design.save();
    FUZZ_CHECK(saved == bytes, QStringLiteral("an unchanged design was written as %1 bytes, read from %2")
                                   .arg(saved.size())
                                   .arg(bytes.size()));

    // Written anew (compressed when it was not, plain when it was) it loads again, reads as
    // the same text and writes the same bytes.
    design.setCompressed(!design.isCompressed());
    QByteArray rewritten;
    try {
        rewritten = design.save();
    } catch (const report::ReportError &e) {
        FUZZ_CHECK(false, QStringLiteral("a design that loaded cannot be written: ") + e.message());
    }
    report::Report again;
    try {
        again.load(rewritten);
    } catch (const report::ReportError &e) {
        FUZZ_CHECK(false, QStringLiteral("a written design does not load: ") + e.message());
    }
    FUZZ_CHECK(again.isCompressed() == design.isCompressed(), "the compression did not read back");
    FUZZ_CHECK(again.save() == rewritten, "a written design does not write back the same");
    return 0;
}
