/*
 * Parses ADO connection text into an ordered list of pairs and renders it as ADO text, an ODBC
 * string or a SQLite file path. Keys compare without regard to case; a repeated key keeps its
 * first place and spelling but takes the last value. engine() tells from the provider which target
 * applies, and neither toOdbc nor the SQLite methods check it, so the caller has to choose. Each
 * text form has its own quoting, adoValue for ADO and odbcValue for ODBC.
 */
#include "db/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ODBC values with ';', blanks at the ends or a leading '{' go in braces, '}' doubled so
// that nothing in the value can end them. Others go as they are: the FreeTDS driver keeps
// a doubled '}' inside braces doubled, so braces are used only where they must be.
QString odbcValue(const QString &v)
{
    if (!v.contains(QLatin1Char(';')) && !v.startsWith(QLatin1Char('{')) && v.trimmed() == v)
        return v;
    // For example, a;b}c becomes {a;b}}c}.
    QString inner = v;
    inner.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

bool isPasswordKey(const QString &key)
{
    return sameKey(key, QStringLiteral("Password")) || sameKey(key, QStringLiteral("Pwd"));
}

} // namespace

ConnectionString::ConnectionString(const QString &text)
{
    // ADO strings: Key=Value pairs separated by ';'; a value may be quoted with " or '
    // (the quote doubled inside). A segment without '=' is ignored.
    const qsizetype n = text.size();
    // i marks the start of a segment and j runs ahead to its end. The text A=1;junk;B="x;y" gives
    // A the value 1 and B the value x;y.
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && text[j] != QLatin1Char('=') && text[j] != QLatin1Char(';'))
            ++j;
        // At the end of the text i becomes n + 1, which ends the loop as well.
        if (j >= n || text[j] == QLatin1Char(';')) {
            i = j + 1;
            continue;
        }
        const QString key = text.mid(i, j - i).trimmed();
        ++j;
        // Blanks are skipped first so that a quote after them is still seen as the opening one.
        while (j < n && text[j] != QLatin1Char(';') && text[j].isSpace())
            ++j;
        QString value;
        if (j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
            const QChar q = text[j++];
            while (j < n) {
                if (text[j] == q) {
                    // Two quotes in a row stand for one: "a""b" reads as a"b. If the closing quote
                    // is absent, the value runs to the end of the text.
                    if (j + 1 < n && text[j + 1] == q) {
                        value += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            // Anything between the closing quote and the next ';' is dropped.
            while (j < n && text[j] != QLatin1Char(';'))
                ++j;
        } else {
            const qsizetype start = j;
            while (j < n && text[j] != QLatin1Char(';'))
                ++j;
            // Only unquoted values are trimmed, which is why adoValue quotes a value with blanks
            // at its ends.
            value = text.mid(start, j - start).trimmed();
        }
        if (!key.isEmpty())
            set(key, value);
        i = j + 1;
    }
}

QString ConnectionString::value(const QString &key) const
{
    for (const auto &kv : m_items)
        if (sameKey(kv.first, key))
            return kv.second;
    return {};
}

// Tells a key with an empty value from an absent one, which value() cannot.
bool ConnectionString::has(const QString &key) const
{
    for (const auto &kv : m_items)
        if (sameKey(kv.first, key))
            return true;
    return false;
}

void ConnectionString::set(const QString &key, const QString &value)
{
    for (auto &kv : m_items) {
        if (sameKey(kv.first, key)) {
            kv.second = value;
            return;
        }
    }
    m_items.append({key, value});
}

QString adoValue(const QString &value)
{
    const bool hasDouble = value.contains(QLatin1Char('"'));
    const bool hasSingle = value.contains(QLatin1Char('\''));
    if (!hasDouble && !hasSingle && !value.contains(QLatin1Char(';')) && value.trimmed() == value)
        return value;
    // The quote is chosen to avoid doubling where possible: a"b becomes 'a"b', while a value with
    // both kinds is put in double quotes and has its own double quotes doubled.
    const QChar quote = hasDouble && !hasSingle ? QLatin1Char('\'') : QLatin1Char('"');
    QString inner = value;
    inner.replace(quote, QString(2, quote));
    return quote + inner + quote;
}

QString ConnectionString::toString() const
{
    QStringList parts;
    for (const auto &kv : m_items)
        parts << kv.first + QLatin1Char('=') + adoValue(kv.second);
    return parts.join(QLatin1Char(';'));
}

// Prefixes are compared, so a versioned name such as Microsoft.Jet.OLEDB.4.0 matches. Any other
// provider, even an empty one, counts as SQL Server.
DbEngine ConnectionString::engine() const
{
    const QString p = provider().toUpper();
    if (p.startsWith(QLatin1String("SQLITE")) || p.startsWith(QLatin1String("MICROSOFT.JET")) ||
        p.startsWith(QLatin1String("MICROSOFT.ACE")))
        return DbEngine::Sqlite;
    return DbEngine::SqlServer;
}

namespace {

QString resolved(const QString &programFolder, QString path)
{
    // Outside Windows a backslash is an ordinary character in a file name, so it has to be turned
    // before the path is tested and joined.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QDir(programFolder).filePath(path);
}

} // namespace

QString ConnectionString::sqliteFile(const QString &programFolder) const
{
    if (initialCatalog().isEmpty())
        return resolved(programFolder, dataSource());
    return sqliteSiblingFile(programFolder, initialCatalog());
}

// With program folder /opt/app/, Data Source data and some catalog, database X gives
// /opt/app/data/X.sqlite. Without a catalog, Data Source data/main.db leads to the same file,
// because the file name is cut off first.
QString ConnectionString::sqliteSiblingFile(const QString &programFolder, const QString &database) const
{
    // With a catalog, Data Source is the folder of the databases; without, the file itself.
    QString folder = resolved(programFolder, dataSource().isEmpty() ? QStringLiteral(".") : dataSource());
    if (initialCatalog().isEmpty())
        folder = QFileInfo(folder).path();
    return QDir(folder).filePath(database + QStringLiteral(".sqlite"));
}

QString ConnectionString::toOdbc(const QString &driver) const
{
    QString server = dataSource();
    QString port;
    // "host,port" -> separate port; "host\instance" is resolved by FreeTDS through the browser.
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    // "db1, 1433" becomes SERVER=db1 and PORT=1433. Without a comma no PORT is written.
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    // These are SQL Server's names for the local machine. The test follows the port split, so
    // ".,1433" is recognised too.
    if (server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 || server == QLatin1String("."))
        server = QStringLiteral("127.0.0.1");
    QStringList parts;
    parts << QStringLiteral("DRIVER=") + odbcValue(driver);
    parts << QStringLiteral("SERVER=") + odbcValue(server);
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + odbcValue(port);
    if (!initialCatalog().isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(initialCatalog());
    const QString user = value(QStringLiteral("User ID"));
    if (!user.isEmpty())
        parts << QStringLiteral("UID=") + odbcValue(user);
    // Tested with has(), so a password that is present but empty is still sent.
    if (has(QStringLiteral("Password")))
        parts << QStringLiteral("PWD=") + odbcValue(value(QStringLiteral("Password")));
    if (!value(QStringLiteral("Application Name")).isEmpty())
        parts << QStringLiteral("APP=") + odbcValue(value(QStringLiteral("Application Name")));
    if (!value(QStringLiteral("Workstation ID")).isEmpty())
        parts << QStringLiteral("WSID=") + odbcValue(value(QStringLiteral("Workstation ID")));
    parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(QLatin1Char(';'));
}

QString ConnectionString::masked() const
{
    ConnectionString copy = *this;
    // Works on a copy, so the real password stays in this object. An empty password stays empty,
    // which shows in a log that none was given.
    for (auto &kv : copy.m_items)
        if (isPasswordKey(kv.first) && !kv.second.isEmpty())
            kv.second = QStringLiteral("*****");
    return copy.toString();
}

QString freeTdsDriver()
{
    // The search runs once per process, on the first call; a driver installed later is noticed
    // only after a restart.
    static const QString driver = [] {
        QProcess p;
        p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
        // Fails when odbcinst is absent or takes longer than three seconds, and the known library
        // paths are tried instead.
        if (p.waitForFinished(3000)) {
            const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
            if (out.contains(QLatin1String("[FreeTDS]"), Qt::CaseInsensitive))
                return QStringLiteral("FreeTDS");
        }
        for (const char *path : {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
                                 "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so",
                                 "/usr/lib/odbc/libtdsodbc.so", "/usr/local/lib/libtdsodbc.so"})
            if (QFile::exists(QLatin1String(path)))
                return QString::fromLatin1(path);
        return QStringLiteral("FreeTDS");
    }();
    return driver;
}
