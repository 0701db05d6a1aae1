// The reversible password encoding: a password it can hold comes back whole, one it
// cannot is refused, and a stored value either decodes to the password that encodes to it
// or is refused.
#include "FuzzCheck.h"

#include "text/Sifre.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString password = fuzzUtf16(data, size);
    if (unstorablePasswordCharacters(password).isEmpty()) {
        const QString stored = Sifrele(password);
        FUZZ_CHECK(stored.size() == password.size() * 3, "three digits per character");
        FUZZ_CHECK(SifreyiCoz(stored) == password, "the password does not come back");
        FUZZ_CHECK(unstorablePasswordMessage(password).isEmpty(), "a storable password refused");
    } else {
        bool refused = false;
        try {
            Sifrele(password);
        } catch (const PasswordEncodingError &) {
            refused = true;
        }
        FUZZ_CHECK(refused, "an unstorable password was encoded");
        FUZZ_CHECK(!unstorablePasswordMessage(password).isEmpty(), "an unstorable password gets no message");
    }

    const QString stored = QString::fromLatin1(fuzzBytes(data, size));
    try {
        const QString decoded = SifreyiCoz(stored);
        FUZZ_CHECK(Sifrele(decoded) == stored.left(stored.size() / 3 * 3), "a stored value does not come back");
    } catch (const PasswordEncodingError &) {
    }
    return 0;
}
