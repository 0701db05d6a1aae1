// Rich text as the help files of other programs hold it: whatever the reader makes of the
// bytes, the writer's rich text of it reads back as the same text in the same paragraphs.
#include "FuzzCheck.h"

#include "help/RtfReader.h"
#include "help/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

// The font caches the application keeps until it ends are no leak of the code under test.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    QTextDocument doc;
    (void)doc.documentLayout();   // laid out, as the help window's document is
    if (!RtfOku(fuzzBytes(data, size), &doc))
        return 0;
    QTextDocument again;
    FUZZ_CHECK(RtfOku(RtfYaz(doc), &again), "the writer's rich text is not read as rich text");
    FUZZ_CHECK(again.toPlainText() == doc.toPlainText(),
               QStringLiteral("[%1] came back as [%2]").arg(doc.toPlainText(), again.toPlainText()));
    FUZZ_CHECK(again.blockCount() == doc.blockCount(), "the paragraphs changed");
    return 0;
}
