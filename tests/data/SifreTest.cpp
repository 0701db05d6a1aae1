#include "text/Sifre.h"

#include <gtest/gtest.h>

TEST(Sifre, EncodesEachCharacterAsThreeDigitsInReverseOrder)
{
    // 'a' = 97, 'b' = 98, 'c' = 99, shifted by the constant and written last-first.
    const auto group = [](int code) { return QStringLiteral("%1").arg(code - SifreKaydirmaSabiti, 3, 10, QLatin1Char('0')); };
    EXPECT_EQ(Sifrele(QStringLiteral("abc")), group('c') + group('b') + group('a'));
    EXPECT_EQ(Sifrele(QString()), QString());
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
    for (const char *damaged : {"-12", "097-12", "0a9", " 90", "090 91", "+90", "０９０"}) {
        EXPECT_THROW(SifreyiCoz(QString::fromUtf8(damaged)), PasswordEncodingError) << damaged;
    }
}

TEST(Sifre, ACharacterTheStoredFormCannotHoldIsRefusedNotDropped)
{
    const struct {
        const char *password;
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
