// Text report designs (.Rpr) as other programs and hands leave them: a design read and
// written unchanged is the bytes it was read from, unless reading said that its bytes
// could not all be read; what is written reads back as the same design.
#include "FuzzCheck.h"

#include "rpr/RprSablon.h"
#include "rpr/RprTasarim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const RprTasarim design = RprCoz(bytes);
    QByteArray written;
    QString error;
    FUZZ_CHECK(RprBaytlari(design, &written, &error), QStringLiteral("a design read cannot be written: ") + error);
    if (!design.kayipliOkundu)
        FUZZ_CHECK(written == bytes, QStringLiteral("%1 bytes read were written as %2").arg(bytes.size()).arg(written.size()));

    const RprTasarim again = RprCoz(written);
    FUZZ_CHECK(again.sql == design.sql && again.ciktiTuru == design.ciktiTuru && again.sablon == design.sablon &&
                   again.kodlama == design.kodlama,
               "what was written reads as another design");

    // The template grammar reads every line without looking past it.
    for (const QString &line : design.sablon)
        for (const RprAlan &field : RprAlanlari(line))
            FUZZ_CHECK(field.konum >= 0 && field.konum + field.genislik <= line.size(), "a field outside its line");
    (void)RprAlanAdlari(design.sablon);
    return 0;
}
