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
