// The code pages of the suite's files and printers: what is decoded encodes back to the
// same text, and an encoding that reports success loses nothing.
#include "FuzzCheck.h"

#include "text/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    // A file's bytes: UTF-8 ones read back byte for byte.
    const DecodedText decoded = decodeLegacyText(bytes);
    if (decoded.utf8)
        FUZZ_CHECK((decoded.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + decoded.text.toUtf8() == bytes,
                   "UTF-8 bytes do not come back");

    // Windows-1254 and OEM 857: a decoded text encodes to bytes that decode to it again.
    const QString legacy = decodeWindows1254(bytes);
    QByteArray encoded;
    if (encodeWindows1254(legacy, &encoded)) {
        FUZZ_CHECK(decodeWindows1254(encoded) == legacy, "Windows-1254 does not come back");
        FUZZ_CHECK(encoded.size() == legacy.size(), "Windows-1254 is one byte per character");
    }
    const QString oem = decodeOem857(bytes);
    if (!oem.contains(QChar::ReplacementCharacter))
        FUZZ_CHECK(decodeOem857(encodeOem857(oem)) == oem, "OEM 857 does not come back");

    // Any text: an encoding that says it worked lost nothing.
    const QString text = fuzzUtf16(data, size);
    if (encodeWindows1254(text, &encoded))
        FUZZ_CHECK(decodeWindows1254(encoded) == text, "Windows-1254 reported success and lost characters");
    return 0;
}
