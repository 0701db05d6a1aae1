// The web edition's HTTP answers, read as they arrive. The same bytes must give the same
// answer however the network cuts them, and nothing read may exceed what arrived.
#include "FuzzCheck.h"

#include "webedition/HttpAnswerReader.h"

namespace {

struct Outcome {
    bool refused = false;
    bool done = false;
    bool complete = false;
    int status = 0;
    QString statusText;
    QByteArray body;
};

// Feeds the bytes to a new reader piece by piece, then reports the connection closed, since an
// answer may be complete only by that.
Outcome read(const QByteArray &bytes, const uint8_t *cuts, size_t cutCount)
{
    HttpAnswerReader reader;
    Outcome out;
    qsizetype at = 0;
    size_t c = 0;
    while (at < bytes.size()) {
        // Pieces are 1 to 97 bytes long, so the loop always advances: a cut byte of 200 gives 1 +
        // 200 % 97 = 7. The cut bytes are reused in turn when they run out.
        const qsizetype piece = cutCount == 0 ? bytes.size() : 1 + cuts[c++ % cutCount] % 97;
        if (!reader.feed(bytes.mid(at, piece))) {
            out.refused = true;
            FUZZ_CHECK(!reader.framingError().isEmpty(), "a refusal says why");
            FUZZ_CHECK(!reader.feed(QByteArray("x")), "a refused answer stays refused");
            // The other fields keep their defaults here, so the caller compares only the refusal
            // in this case.
            return out;
        }
        at += piece;
    }
    reader.closed();
    out.done = reader.done();
    out.complete = reader.answer.complete || out.done;
    out.status = reader.answer.status;
    out.statusText = reader.answer.statusText;
    out.body = reader.answer.body;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first bytes say where the network cuts the rest.
    const size_t cutCount = size > 0 ? data[0] % 8 : 0;
    // A first byte of 10 asks for 10 % 8 = 2 cut bytes, so at least 3 bytes are needed. Empty
    // input also stops here.
    if (size < 1 + cutCount)
        return 0;
    const uint8_t *cuts = data + 1;
    const QByteArray bytes = fuzzBytes(data + 1 + cutCount, size - 1 - cutCount);

    const Outcome whole = read(bytes, nullptr, 0);
    // With no cut bytes this run equals the first one and checks only that reading is repeatable.
    const Outcome pieces = read(bytes, cuts, cutCount);
    FUZZ_CHECK(whole.refused == pieces.refused,
               QStringLiteral("refused whole: %1, in pieces: %2").arg(whole.refused).arg(pieces.refused));
    if (whole.refused)
        return 0;
    FUZZ_CHECK(whole.complete == pieces.complete && whole.done == pieces.done, "completion depends on the cuts");
    FUZZ_CHECK(whole.status == pieces.status && whole.statusText == pieces.statusText, "status depends on the cuts");
    FUZZ_CHECK(whole.body == pieces.body, "body depends on the cuts");
    FUZZ_CHECK(whole.body.size() <= bytes.size(), "more body than bytes");
    // An interim 1xx status must not count as the end of an answer.
    FUZZ_CHECK(!whole.complete || (whole.status >= 200 && whole.status <= 999), "a complete answer has a final status");
    return 0;
}
