/*
 * Pins the stored form of a password to exact digit strings and checks both directions, Sifrele
 * for encoding and SifreyiCoz for decoding. Three digits per character limit what fits: the code
 * less seven must lie between 0 and 999. A character outside that range, or a full group that is
 * not three plain digits, ends in PasswordEncodingError.
 */
#include "text/Sifre.h"

#include <gtest/gtest.h>

TEST(Sifre, TheStoredFormIsTheOneTheSuitesOtherProgramsRead)
{
    // Each character's code less seven, three digits each, the last character's group first.
    const struct {
        // For "abc", c is 99 and gives 092, then b gives 091 and a 090. Ş is 350, hence the
        // closing 343 of "Şifre".
        const char *password;
        const char *stored;
    } known[] = {
        {"abc", "092091090"},
        {"2026", "047043041043"},
        {"Pa55;word", "093107104112052046046090073"},
        {"Şifre", "094107095098343"},
        {"", ""},
    };
    for (const auto &k : known) {
        const QString password = QString::fromUtf8(k.password);
        EXPECT_EQ(Sifrele(password), QString::fromLatin1(k.stored)) << k.password;
        EXPECT_EQ(SifreyiCoz(QString::fromLatin1(k.stored)), password) << k.password;
    }
}

TEST(Sifre, RoundTripsAndIgnoresATrailingPartialGroup)
{
    for (const QString &s : {QStringLiteral("Pa55;word='x'"), QStringLiteral("Şifre-ığü"), QString()})
        EXPECT_EQ(SifreyiCoz(Sifrele(s)), s);
    const QString ab = Sifrele(QStringLiteral("ab"));
    EXPECT_EQ(SifreyiCoz(ab + QStringLiteral("9")), QStringLiteral("ab")) << "7 digits decode as 6";
}

TEST(Sifre, ADamagedStoredValueIsAnErrorNeverAPartialPassword)
{
    // A lenient number parser would accept "-12", "+90" or " 90". In "097-12" the first group is
    // valid, yet its character must not be returned alone.
    for (const char *damaged : {"-12", "097-12", "0a9", " 90", "090 91", "+90", "０９０"}) {
        EXPECT_THROW(SifreyiCoz(QString::fromUtf8(damaged)), PasswordEncodingError) << damaged;
    }
}

TEST(Sifre, ACharacterTheStoredFormCannotHoldIsRefusedNotDropped)
{
    const struct {
        // Both ends are covered: \x07 gives 0 and Ϯ, 1006, gives 999, while ϶, 1014, would need
        // four digits.
        const char *password;
        // Each offending character is listed once, in order of appearance, and an emoji stays
        // whole although QString holds it as two units.
        const char *unstorable;
    } cases[] = {{"pa€ss", "€"}, {"a\x01" "b\x02", "\x01\x02"}, {"emoji 😀 x😀", "😀"}, {"Şifre-ığü Ϯ\x07", ""}, {"϶", "϶"}};
    for (const auto &c : cases) {
        const QString password = QString::fromUtf8(c.password);
        EXPECT_EQ(unstorablePasswordCharacters(password), QString::fromUtf8(c.unstorable)) << c.password;
        EXPECT_EQ(unstorablePasswordMessage(password).isEmpty(), *c.unstorable == 0) << c.password;
        if (*c.unstorable) {
            EXPECT_THROW(Sifrele(password), PasswordEncodingError) << c.password;
        } else {
            EXPECT_EQ(SifreyiCoz(Sifrele(password)), password);
        }
    }
    EXPECT_TRUE(unstorablePasswordMessage(QStringLiteral("pa€ss")).contains(QStringLiteral("€")));
    // U+FEFF: a text made of it alone is easily taken for an empty one with a byte-order mark.
    const QString zeroWidth(QChar(0xFEFF));
    EXPECT_EQ(unstorablePasswordCharacters(zeroWidth), zeroWidth);
    EXPECT_THROW(Sifrele(zeroWidth), PasswordEncodingError);
}
