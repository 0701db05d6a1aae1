#include "text/Sifre.h"

#include <gtest/gtest.h>

TEST(Sifre, TheStoredFormIsTheOneTheSuitesOtherProgramsRead)
{
    // Each character's code less seven, three digits each, the last character's group first.
    const struct {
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
