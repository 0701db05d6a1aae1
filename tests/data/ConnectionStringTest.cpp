/*
 * Tests the reading, writing and translation of ADO connection strings. One ConnectionString
 * object is parsed from text and then asked for single values, the engine, an ODBC string, a
 * SQLite path or a masked copy. The quoting of adoValue and the parser have to agree, since a
 * value written by one is read back by the other.
 */
#include "db/ConnectionString.h"

#include <gtest/gtest.h>

TEST(ConnectionString, ParsesTheStoredAdoForm)
{
    const ConnectionString cs(QStringLiteral(
        "Provider=SQLOLEDB;User ID=SA;Password=p;w;Persist Security Info=True;Initial Catalog=OTEL;Data Source=SRV\\VESNOSQL"));
    EXPECT_EQ(cs.provider(), QStringLiteral("SQLOLEDB"));
    // Keys are found regardless of case: the text has "User ID".
    EXPECT_EQ(cs.value(QStringLiteral("user id")), QStringLiteral("SA"));
    EXPECT_EQ(cs.initialCatalog(), QStringLiteral("OTEL"));
    EXPECT_EQ(cs.dataSource(), QStringLiteral("SRV\\VESNOSQL"));
    EXPECT_EQ(cs.engine(), DbEngine::SqlServer);
    // Inside a quoted value a semicolon is plain text and a doubled quote stands for one, so the
    // password reads as a;b"c.
    const ConnectionString quoted(QStringLiteral("Provider=SQLOLEDB;Password=\"a;b\"\"c\";Data Source=x"));
    EXPECT_EQ(quoted.value(QStringLiteral("Password")), QStringLiteral("a;b\"c"));
}

TEST(ConnectionString, TranslatesToFreeTdsOdbc)
{
    // The unquoted password ends at its first semicolon, leaving "a", and the stray "b}c" is
    // dropped without harming the keys after it. The comma in Data Source separates the server
    // from the port.
    const ConnectionString cs(QStringLiteral(
        "Provider=SQLOLEDB;User ID=SA;Password=a;b}c;Persist Security Info=True;Initial Catalog=OTEL;"
        "Data Source=10.0.0.5,1433;Application Name=Hotel - V1.0.0.1;Workstation ID=7"));
    EXPECT_EQ(cs.toOdbc(QStringLiteral("FreeTDS")),
              QStringLiteral("DRIVER=FreeTDS;SERVER=10.0.0.5;PORT=1433;DATABASE=OTEL;UID=SA;PWD=a;"
                             "APP=Hotel - V1.0.0.1;WSID=7;TDS_Version=7.4;ClientCharset=UTF-8"))
        << "the ADO parser splits an unquoted ';' like ADO does";
    // Quoted, the password arrives whole as a;b}c. ODBC needs braces around it because of the
    // semicolon, and the closing brace inside is doubled.
    const ConnectionString braced(QStringLiteral("Provider=SQLOLEDB;Password=\"a;b}c\";Data Source=srv"));
    EXPECT_TRUE(braced.toOdbc(QStringLiteral("FreeTDS")).contains(QStringLiteral("PWD={a;b}}c};")));
}

TEST(ConnectionString, SqliteFilesResolveAgainstTheProgramFolder)
{
    // For this provider Data Source is a folder, taken relative to the program folder, and Initial
    // Catalog plus ".sqlite" is the file in it.
    const ConnectionString server(QStringLiteral("Provider=SQLite;User ID=SA;Initial Catalog=HOTEL;Data Source=DB"));
    EXPECT_EQ(server.engine(), DbEngine::Sqlite);
    EXPECT_EQ(server.sqliteFile(QStringLiteral("/p/")), QStringLiteral("/p/DB/HOTEL.sqlite"));
    EXPECT_EQ(server.sqliteSiblingFile(QStringLiteral("/p/"), QStringLiteral("VESNOSETUP")),
              QStringLiteral("/p/DB/VESNOSETUP.sqlite"));
    // A Jet string names the file itself. The path is already absolute, so /x/ has no effect; the
    // backslash becomes a slash and the extension stays. A sibling goes into the same folder but
    // does get ".sqlite".
    const ConnectionString jet(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/DB\\CORVANA.MDB;Persist Security Info=False"));
    EXPECT_EQ(jet.engine(), DbEngine::Sqlite);
    EXPECT_EQ(jet.sqliteFile(QStringLiteral("/x/")), QStringLiteral("/p/DB/CORVANA.MDB"));
    EXPECT_EQ(jet.sqliteSiblingFile(QStringLiteral("/x/"), QStringLiteral("VESNOSETUP")),
              QStringLiteral("/p/DB/VESNOSETUP.sqlite"));
}

TEST(ConnectionString, MaskedNeverShowsThePassword)
{
    const ConnectionString cs(QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=gizli;Data Source=x"));
    EXPECT_FALSE(cs.masked().contains(QStringLiteral("gizli")));
    EXPECT_TRUE(cs.masked().contains(QStringLiteral("User ID=SA")));
}

TEST(ConnectionString, ValuesAreQuotedAsAdoQuotesThemAndReadBackWhole)
{
    // A semicolon, a quote character at the start or outer white space calls for quoting, while an
    // equals sign or an empty value does not. A value that starts with a double quote is wrapped
    // in apostrophes; one that holds both kinds is wrapped in double quotes with its own doubled.
    const struct {
        const char *value;
        const char *written;
    } cases[] = {
        {"plain", "plain"},
        {"a;b", "\"a;b\""},
        {"\"starts with a quote", "'\"starts with a quote'"},
        {"'starts with an apostrophe", "\"'starts with an apostrophe\""},
        {"both \" and '", "\"both \"\" and '\""},
        {" outer blanks ", "\" outer blanks \""},
        {"\tx\n", "\"\tx\n\""},
        {"a=b", "a=b"},
        {"", ""},
        {";", "\";\""},
        {"\"\"", "'\"\"'"},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(adoValue(value), QString::fromUtf8(c.written)) << c.value;
        // The password stands in the middle, so that a badly quoted one would also spoil the keys
        // after it.
        const ConnectionString cs(QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=") + adoValue(value) +
                                  QStringLiteral(";Initial Catalog=OTEL;Data Source=srv"));
        EXPECT_EQ(cs.value(QStringLiteral("Password")), value) << c.value;
        EXPECT_EQ(cs.initialCatalog(), QStringLiteral("OTEL")) << c.value << ": no key swallowed";
        // Goes round once more through toString, which has to quote the value again.
        EXPECT_EQ(ConnectionString(cs.toString()).value(QStringLiteral("Password")), value) << c.value;
    }
}
