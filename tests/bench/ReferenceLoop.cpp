/*
 * Moves one table to an HTTP endpoint page by page and times it. referenceLoop prepares a single
 * keyed SELECT, works out a Column for each result column, and runs the statement again for each
 * page. writeValue turns a value into text and HexWriter appends it to the request body as hex at
 * once, so no XML string is built in between. Socket then sends the body and waits for the answer
 * before the next page is read. The last key read is the only position carried between pages, so
 * rows must arrive in key order.
 */
#include "ReferenceLoop.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <charconv>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The columns' formats, from their declared types, for the types the benchmark table has.
enum class Format { Integer, Bit, Fixed, Float, DateTime, Date, Text };

// Worked out once per column before the clock starts, so the row loop only copies ready-made tags
// and switches on the format.
struct Column {
    std::string open;
    std::string close;
    Format format = Format::Text;
    int scale = 0;
};

Format formatOf(const char *declared, int *scale)
{
    // SQLite gives a null declared type for a column that is an expression; the empty string then
    // falls through to Text.
    std::string t = declared ? declared : "";
    for (char &c : t)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto starts = [&](const char *p) { return t.rfind(p, 0) == 0; };
    if (starts("BIT"))
        return Format::Bit;
    if (starts("INT") || starts("BIGINT") || starts("SMALLINT"))
        return Format::Integer;
    if (starts("DECIMAL") || starts("NUMERIC")) {
        // "DECIMAL(19,2)" has its comma at index 10, and atoi reads the 2 and stops at the
        // bracket. Without a comma, as in "DECIMAL(10)", the scale is 0.
        const size_t comma = t.find(',');
        *scale = comma == std::string::npos ? 0 : std::atoi(t.c_str() + comma + 1);
        return Format::Fixed;
    }
    if (starts("FLOAT"))
        return Format::Float;
    // Must be tested before DATE, which is a prefix of DATETIME; the other way round the time of
    // day would be dropped.
    if (starts("DATETIME"))
        return Format::DateTime;
    if (starts("DATE"))
        return Format::Date;
    return Format::Text;
}

// Writes XML text straight as the hex of its UTF-16LE code units.
class HexWriter {
public:
    explicit HexWriter(std::string &out) : m_out(out) {}

    // The low byte comes first, as UTF-16LE needs: U+015F (ş) is written as 5F01.
    void unit(char16_t u)
    {
        static const char digits[] = "0123456789ABCDEF";
        char *p = grow(4);
        p[0] = digits[(u >> 4) & 0xF];
        p[1] = digits[u & 0xF];
        p[2] = digits[(u >> 12) & 0xF];
        p[3] = digits[(u >> 8) & 0xF];
    }

    // For characters below 0x80 only, since the high byte is written as a fixed 00: '<' becomes
    // 3C00. Anything that may hold other characters has to go through text().
    void ascii(const char *s, size_t n)
    {
        static const char digits[] = "0123456789ABCDEF";
        char *p = grow(4 * n);
        for (size_t i = 0; i < n; ++i, p += 4) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            p[0] = digits[c >> 4];
            p[1] = digits[c & 0xF];
            p[2] = '0';
            p[3] = '0';
        }
    }
    void ascii(const std::string &s) { ascii(s.data(), s.size()); }

    // UTF-8 text with &, <, > and CR written as entities.
    void text(const unsigned char *s, size_t n)
    {
        for (size_t i = 0; i < n;) {
            const unsigned char c = s[i];
            if (c < 0x80) {
                switch (c) {
                case '&': ascii("&amp;", 5); break;
                case '<': ascii("&lt;", 4); break;
                case '>': ascii("&gt;", 4); break;
                case '\r': ascii("&#x0D;", 6); break;
                default: unit(c);
                }
                ++i;
                continue;
            }
            // The lead byte tells how many continuation bytes follow, and each of those adds six
            // bits. For ş, bytes C5 9F, the lead gives 5, and (5 << 6) | 0x1F is 0x15F.
            char32_t cp = 0;
            int extra = 0;
            if (c >= 0xF0)
                cp = c & 0x07, extra = 3;
            else if (c >= 0xE0)
                cp = c & 0x0F, extra = 2;
            else
                cp = c & 0x1F, extra = 1;
            for (int k = 1; k <= extra && i + k < n; ++k)
                cp = (cp << 6) | (s[i + k] & 0x3F);
            i += extra + 1;
            // Code points above 0xFFFF take two units. U+1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                unit(char16_t(0xD800 + (cp >> 10)));
                unit(char16_t(0xDC00 + (cp & 0x3FF)));
            } else {
                unit(char16_t(cp));
            }
        }
    }

private:
    // The pointer holds only until the next call, because resize may move the string's storage;
    // callers fill all n characters before they grow it again.
    char *grow(size_t n)
    {
        const size_t at = m_out.size();
        m_out.resize(at + n);
        return m_out.data() + at;
    }

    std::string &m_out;
};

// The caller must have skipped NULLs, since the date and text cases read the column's bytes
// directly.
void writeValue(HexWriter &hex, sqlite3_stmt *row, int i, const Column &c)
{
    char buf[64];
    switch (c.format) {
    case Format::Integer: {
        const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(row, i));
        hex.ascii(buf, size_t(r.ptr - buf));
        return;
    }
    case Format::Bit:
        hex.unit(sqlite3_column_int64(row, i) != 0 ? u'1' : u'0');
        return;
    case Format::Fixed: {
        const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(row, i), std::chars_format::fixed,
                                     c.scale);
        hex.ascii(buf, size_t(r.ptr - buf));
        return;
    }
    // The exponent is padded to at least three digits, which to_chars doesn't do: 0.5 comes out as
    // 5.000000000000000e-01 and is written as 5.000000000000000e-001. The first e + 2 characters
    // are the mantissa, the 'e' and the sign.
    case Format::Float: {
        const auto r =
            std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(row, i), std::chars_format::scientific, 15);
        const std::string_view s(buf, size_t(r.ptr - buf));
        const size_t e = s.find('e');
        hex.ascii(buf, e + 2);
        for (size_t n = s.size() - e - 2; n < 3; ++n)
            hex.unit(u'0');
        hex.ascii(buf + e + 2, s.size() - e - 2);
        return;
    }
    case Format::DateTime: {
        // Stored as "yyyy-mm-dd hh:mi:ss.mmm"; written with a T, without zero milliseconds.
        const char *s = reinterpret_cast<const char *>(sqlite3_column_text(row, i));
        // Offsets are fixed from here on, so the stored text must have at least 19 bytes.
        // "2024-01-11 11:21:31.101" has 23 and keeps its ".101"; with ".000" the output ends at
        // the seconds.
        const int n = sqlite3_column_bytes(row, i);
        hex.ascii(s, 10);
        hex.unit(u'T');
        hex.ascii(s + 11, 8);
        if (n == 23 && std::memcmp(s + 20, "000", 3) != 0)
            hex.ascii(s + 19, 4);
        return;
    }
    case Format::Date:
        hex.ascii(reinterpret_cast<const char *>(sqlite3_column_text(row, i)), 10);
        return;
    case Format::Text:
        hex.text(sqlite3_column_text(row, i), size_t(sqlite3_column_bytes(row, i)));
        return;
    }
}

// Owns one blocking connection and closes it on destruction, so an instance must not be copied.
// Requests and answers strictly alternate: receive() keeps no bytes from one call to the next.
class Socket {
public:
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool connectTo(const QUrl &url)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        if (getaddrinfo(url.host().toUtf8().constData(), std::to_string(url.port(80)).c_str(), &hints, &found) != 0)
            return false;
        m_fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
        const bool ok = m_fd >= 0 && ::connect(m_fd, found->ai_addr, found->ai_addrlen) == 0;
        freeaddrinfo(found);
        // Without TCP_NODELAY the kernel may hold back the short last segment of a page until
        // earlier data is acknowledged, and that wait would count as transfer time.
        const int on = 1;
        if (ok)
            setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return ok;
    }

    bool send(const std::string &head, const std::string &body)
    {
        // Head and body go out in one call without being joined first. The casts are there because
        // iovec has no const pointer; writev only reads.
        iovec parts[2] = {{const_cast<char *>(head.data()), head.size()}, {const_cast<char *>(body.data()), body.size()}};
        size_t left = head.size() + body.size();
        int first = 0;
        while (left > 0) {
            const ssize_t n = ::writev(m_fd, parts + first, 2 - first);
            if (n <= 0)
                return false;
            left -= size_t(n);
            // A write may stop anywhere. With a head of 200 bytes, a body of 10,000 and 4,296
            // written, the head is used up, first becomes 1, and the body part moves on by 4,096
            // with 5,904 left.
            size_t done = size_t(n);
            while (first < 2 && done >= parts[first].iov_len)
                done -= parts[first++].iov_len;
            if (first < 2) {
                parts[first].iov_base = static_cast<char *>(parts[first].iov_base) + done;
                parts[first].iov_len -= done;
            }
        }
        return true;
    }

    // The body of the answer; false when the connection failed.
    bool receive(std::string &body)
    {
        std::string in;
        char buf[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        for (;;) {
            if (headEnd == std::string::npos) {
                // Searches all that has arrived so far, so a blank line split between two reads is
                // still found.
                headEnd = in.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    std::string head = in.substr(0, headEnd);
                    // Header names may come in any case, so the head is lowered before the search.
                    // An answer without Content-Length counts as a failure.
                    for (char &c : head)
                        c = char(std::tolower(static_cast<unsigned char>(c)));
                    const size_t at = head.find("content-length:");
                    if (at == std::string::npos)
                        return false;
                    length = size_t(std::atoll(head.c_str() + at + 15));
                    headEnd += 4;
                }
            }
            // Tested before recv: when the whole answer came with the head, or its body is empty,
            // another read would block on a kept connection.
            if (headEnd != std::string::npos && in.size() >= headEnd + length) {
                body = in.substr(headEnd, length);
                return true;
            }
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            in.append(buf, size_t(n));
        }
    }

private:
    int m_fd = -1;
};

} // namespace

ReferenceRun referenceLoop(const ReferenceTable &table, const QUrl &endpoint)
{
    ReferenceRun run;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(table.databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        run.failure = QStringLiteral("cannot open %1").arg(table.databaseFile);
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        return run;
    }
    // Names can't be bound as parameters, so they are joined in, while the key and page size are
    // bound and one statement serves all pages. With pages of 300 and keys from 1 without gaps,
    // the second page asks for keys above 300. The ORDER BY is what makes the last row's key a
    // valid starting point.
    const std::string sql = "SELECT * FROM " + table.table.toStdString() + " WHERE " +
                            table.key.toStdString() + " > ?1 " + table.sqliteCondition.toStdString() +
                            " ORDER BY " + table.key.toStdString() + " LIMIT ?2";
    sqlite3_stmt *read = nullptr;
    Socket socket;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) {
        run.failure = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (!socket.connectTo(endpoint)) {
        run.failure = QStringLiteral("cannot connect to %1").arg(endpoint.toString());
    } else {
        std::vector<Column> columns;
        int keyColumn = 0;
        for (int i = 0; i < sqlite3_column_count(read); ++i) {
            const std::string name = sqlite3_column_name(read, i);
            Column c;
            c.open = "<" + name + ">";
            c.close = "</" + name + ">";
            c.format = formatOf(sqlite3_column_decltype(read, i), &c.scale);
            if (QString::fromStdString(name).compare(table.key, Qt::CaseInsensitive) == 0)
                keyColumn = i;
            columns.push_back(c);
        }
        const std::string bodyHead = "{\r\n\"LoginToken\":\"" + table.token.toStdString() +
                                     "\",\r\n\"Action\":\"Execute\",\r\n\"Object\":\"" + table.spName.toStdString() +
                                     "\",\r\n\"Parameters\":{\"HEXBIN\":\"";
        const std::string path = endpoint.path().isEmpty() ? std::string("/") : endpoint.path().toStdString();
        const std::string host = endpoint.host().toStdString() + ":" + std::to_string(endpoint.port(80));
        std::string body;
        std::string answer;
        // Starts at the lowest 64-bit value so that zero and negative keys are read too.
        sqlite3_int64 lastKey = std::numeric_limits<sqlite3_int64>::min();
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // A statement that has been stepped must be reset before it takes new bindings.
            sqlite3_reset(read);
            sqlite3_bind_int64(read, 1, lastKey);
            sqlite3_bind_int(read, 2, table.pageSize);
            body.assign(bodyHead);
            // Marks where the hex starts, so that firstPage can leave out the JSON around it; the
            // copy is taken before the closing quote is added.
            const size_t hexFrom = body.size();
            HexWriter hex(body);
            qint64 rows = 0;
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
                hex.ascii("<TBL>", 5);
                for (size_t i = 0; i < columns.size(); ++i) {
                    // A NULL column gets no element at all, rather than an empty one.
                    if (sqlite3_column_type(read, int(i)) == SQLITE_NULL)
                        continue;
                    hex.ascii(columns[i].open);
                    writeValue(hex, read, int(i), columns[i]);
                    hex.ascii(columns[i].close);
                }
                hex.ascii("</TBL>", 6);
                lastKey = sqlite3_column_int64(read, keyColumn);
                ++rows;
            }
            // The row loop also ends on a read error, which must not pass for the end of the
            // table.
            if (rc != SQLITE_DONE) {
                run.failure = QString::fromUtf8(sqlite3_errmsg(db));
                break;
            }
            // The end shows only as an empty page, which isn't posted: 600 rows in pages of 300
            // make three reads and two posts.
            if (rows == 0)
                break;
            if (run.pages == 0)
                run.firstPage = QByteArray(body.data() + hexFrom, qsizetype(body.size() - hexFrom));
            body += "\"}\r\n}";
            const std::string head = "POST " + path + " HTTP/1.1\r\nHost: " + host +
                                     "\r\nAccept: application/json\r\nContent-Type: application/json\r\n"
                                     "Content-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: keep-alive\r\n\r\n";
            if (!socket.send(head, body) || !socket.receive(answer)) {
                run.failure = QStringLiteral("the connection to the web edition failed");
                break;
            }
            if (answer != "[]") {
                run.failure = QStringLiteral("page %1 refused: %2").arg(run.pages).arg(QString::fromStdString(answer));
                break;
            }
            // Counted only once the answer is "[]", so a failed run reports the accepted rows, and
            // the page number in a refusal counts from 0.
            run.rows += rows;
            ++run.pages;
        }
        // Includes the last, empty read, but not opening, preparing or connecting.
        run.ms = clock.elapsed();
    }
    // The statement goes first, because sqlite3_close refuses while one is still open. Finalizing
    // a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(read);
    sqlite3_close(db);
    return run;
}
