/*
 * Runs a small web service on a thread of its own for tests: it takes HTTP requests from local
 * connections, offers each to the SMS gateways first and handles the rest as JSON actions, namely
 * login, the table list, the existing-keys check and pages of rows. Tests set up replies and
 * faults from their own thread and read back what arrived, so both sides meet in State, under its
 * one mutex. Within a request, the order is planned faults, canned replies, login, the token check
 * and then the real work.
 */
#include "WebPeer.h"

#include "HttpWire.h"
#include "SmsPeer.h"
#include "TestTls.h"

#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// Shared between the test's thread and the server's; the mutex guards every other member. The
// members before the gap are set by the test, those after it are mostly the record of what
// requests did.
struct WebPeer::State {
    mutable QMutex mutex;
    QString tenant = QStringLiteral("1");
    QString userCode = QStringLiteral("admin");
    QString password = QStringLiteral("secret");
    QString token = QStringLiteral("TOKEN-123");
    QList<Table> tables;
    QJsonArray tableList;
    // A negative value is sent as JSON null instead of a number.
    int totalCount = 0;
    // Keyed by action and object joined by a space; the value is the HTTP status and the body.
    QHash<QString, QPair<int, QString>> canned;
    std::function<Fault(int)> pageFault;
    Fault requestFault = Fault::None;
    std::function<Fault(int)> checkFault;
    int checkRequests = 0;
    bool keysOnly = false;
    std::optional<QSslConfiguration> tls;

    QStringList bodies;
    QStringList actions;
    int pages = 0;
    size_t lastPageHash = 0;
    QList<int> batchSizes;
    QList<int> rowsPerPage;
    QHash<QString, QHash<QString, PeerRow>> rows;
    // The keys held per web table, filled in both modes, while the full rows are kept only when
    // keysOnly is off. Both maps use the table name in upper case.
    QHash<QString, QSet<QString>> keys;
    std::function<void(const QString &)> observer;
    SmsPeer sms;
};

namespace {

// The fault decides whether anything is sent: with Stall or Drop, status and body are not used.
struct Reply {
    WebPeer::Fault fault = WebPeer::Fault::None;
    int status = 200;
    QString body;
};

// A string is wrapped in an array to have it written as JSON, and the brackets are then cut off:
// ["a"] leaves "a" with its quotes and escapes.
QString jsonText(const QString &s)
{
    const QByteArray doc = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

// Keys of an IDS parameter: SQL string literals joined by commas.
QStringList literalList(const QString &ids)
{
    // Reads 'A''B',12 as the two keys A'B and 12: a doubled quote inside a literal stands for one,
    // and a value without quotes runs to the next comma.
    QStringList out;
    qsizetype i = 0;
    while (i < ids.size()) {
        if (ids[i] != QLatin1Char('\'')) {
            const qsizetype comma = ids.indexOf(QLatin1Char(','), i);
            out << ids.mid(i, comma < 0 ? -1 : comma - i).trimmed();
            i = comma < 0 ? ids.size() : comma + 1;
            continue;
        }
        QString key;
        qsizetype from = i + 1;
        for (;;) {
            const qsizetype quote = ids.indexOf(QLatin1Char('\''), from);
            if (quote < 0) {
                // A literal that is never closed takes the rest of the text.
                key += QStringView(ids).mid(from);
                i = ids.size();
                break;
            }
            key += QStringView(ids).mid(from, quote - from);
            if (quote + 1 < ids.size() && ids[quote + 1] == QLatin1Char('\'')) {
                key += QLatin1Char('\'');
                from = quote + 2;
                continue;
            }
            i = quote + 1;
            break;
        }
        out << key;
        // Whatever stands between the closing quote and the next comma is skipped.
        const qsizetype comma = ids.indexOf(QLatin1Char(','), i);
        i = comma < 0 ? ids.size() : comma + 1;
    }
    return out;
}

// What tells a page from the one before: its size and its first and last digits (a page
// sent again is the same bytes; another page starts with other rows).
size_t pageIdentity(QByteArrayView page)
{
    // Up to 8192 digits are hashed whole; of a longer page only the size and 4096 digits from each
    // end, so the cost does not grow with the page.
    constexpr qsizetype kEnds = 4096;
    if (page.size() <= 2 * kEnds)
        return qHash(page);
    return qHashMulti(0, page.size(), page.first(kEnds), page.last(kEnds));
}

// A key of the existing-keys reply: in one pair of quotes, its own quotes as they are.
QString quotedKey(const QString &key)
{
    return QLatin1Char('\'') + key + QLatin1Char('\'');
}

} // namespace

// Lives on the peer's thread, where its socket handlers run one at a time. The mutex is therefore
// needed only against the test's thread, and it is not recursive: code that holds it must not call
// anything that locks it again.
class PeerServer : public QTcpServer {
public:
    explicit PeerServer(WebPeer::State &state) : m_state(state) {}

protected:
    void incomingConnection(qintptr handle) override
    {
        std::optional<QSslConfiguration> tls;
        {
            QMutexLocker lock(&m_state.mutex);
            // Copied under the lock, which is released before the connection is accepted; a later
            // setTls() affects new connections only.
            tls = m_state.tls;
        }
        QTcpSocket *socket = acceptLocalConnection(handle, tls, this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Owned by the readyRead handler, so each connection has its own unread bytes and its own
        // stalled mark for as long as it lives.
        auto buffer = std::make_shared<QByteArray>();
        auto stalled = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, stalled] {
            // Straight into the buffer: a page arrives in many pieces.
            const qsizetype at = buffer->size();
            buffer->resize(at + socket->bytesAvailable());
            // Cuts the buffer back to what was really read; a failed read returns -1 and counts as
            // nothing.
            buffer->resize(at + qMax<qint64>(0, socket->read(buffer->data() + at, buffer->size() - at)));
            // One arrival may complete several requests, which are answered in order. After a
            // stall the bytes still gather, but nothing on this connection is answered any more.
            while (!*stalled && serveOne(socket, *buffer, *stalled)) {
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // Serves one complete request from the buffer; false when none is complete yet.
    bool serveOne(QTcpSocket *socket, QByteArray &buffer, bool &stalled)
    {
        const std::optional<HttpRequest> request = takeHttpRequest(buffer);
        if (!request)
            return false;
        std::optional<SmsPeer::Answer> sms;
        {
            // The lock covers the gateway's reference counter and ends before tell(), which takes
            // the same mutex.
            QMutexLocker lock(&m_state.mutex);
            sms = m_state.sms.answer(*request);
        }
        if (sms) {
            tell(sms->what);
            socket->write(httpAnswer(sms->status, sms->contentType, sms->body, true));
            return true;
        }
        QString what;
        // handle() has released the lock by the time it returns, so report() can take it again.
        const Reply reply = handle(request->body, what);
        report(what, reply);
        switch (reply.fault) {
        case WebPeer::Fault::Stall:
            // The connection stays open without an answer, so the client runs into its own
            // timeout.
            stalled = true;
            return false;
        case WebPeer::Fault::Drop:
            socket->abort();
            // False ends the caller's loop, so no request left in the buffer is served on the
            // closed socket.
            return false;
        default:
            break;
        }
        socket->write(httpAnswer(reply.status, "application/json; charset=utf-8", reply.body.toUtf8(), true));
        return true;
    }

    void tell(const QString &line)
    {
        // Called through a copy once the lock is released, so the observer may use the peer's own
        // getters. It runs on the server's thread, not on the test's.
        std::function<void(const QString &)> observer;
        {
            QMutexLocker lock(&m_state.mutex);
            observer = m_state.observer;
        }
        if (observer)
            observer(line);
    }

    // One line for the observer: the request's action and object, and what it got.
    void report(const QString &what, const Reply &reply)
    {
        QString result;
        switch (reply.fault) {
        case WebPeer::Fault::Stall: result = QStringLiteral("no answer (stalled)"); break;
        case WebPeer::Fault::Drop: result = QStringLiteral("connection dropped"); break;
        default: {
            QString body = reply.body.simplified();
            if (body.size() > 120)
                body = body.left(117) + QStringLiteral("...");
            result = QString::number(reply.status) + QLatin1Char(' ') + body;
        }
        }
        tell(what + QStringLiteral(" -> ") + result);
    }

    // Refuse looks like a normal reply with status 200 and a message in its body, ServerError has
    // status 500; the other faults carry no text.
    Reply faulted(WebPeer::Fault fault)
    {
        switch (fault) {
        case WebPeer::Fault::Refuse:
            return {fault, 200, QStringLiteral("[{\"Message\":\"Kayıtlar alınamadı\"}]")};
        case WebPeer::Fault::ServerError:
            return {fault, 500, QStringLiteral("{\"Message\":\"Sunucuda beklenmeyen hata\"}")};
        default:
            return {fault, 200, {}};
        }
    }

    // Holds the lock for the whole request, so login(), page() and the other helpers rely on it
    // and take none themselves.
    Reply handle(const QByteArray &body, QString &what)
    {
        QMutexLocker lock(&m_state.mutex);
        // Stands until the action is known, so that a body that is not JSON still gets its line in
        // the log.
        what = QStringLiteral("(unreadable request)");
        // Not recorded in keys-only mode, where keeping every page's text would fill the memory.
        if (!m_state.keysOnly)
            m_state.bodies << QString::fromUtf8(body);
        // A page's digits are megabytes of one JSON string: the rest is read as JSON
        // without them, and they are read where they stand.
        static const QByteArray hexStart = "\"HEXBIN\":\"";
        QByteArray json = body;
        QByteArrayView hexBin;
        const qsizetype hexAt = body.indexOf(hexStart);
        if (hexAt >= 0) {
            const qsizetype from = hexAt + hexStart.size();
            const qsizetype to = body.indexOf('"', from);
            if (to > from) {
                hexBin = QByteArrayView(body).sliced(from, to - from);
                // The left part ends with the opening quote and the right part begins with the
                // closing one, so the JSON keeps an empty HEXBIN string. hexBin still points into
                // body, which the caller keeps alive.
                json = body.left(from) + body.mid(to);
            }
        }
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
        if (error.error != QJsonParseError::NoError)
            return {WebPeer::Fault::None, 400, QStringLiteral("{\"Message\":\"Geçersiz JSON\"}")};
        const QString action = o.value(QLatin1String("Action")).toString();
        const QString object = o.value(QLatin1String("Object")).toString();
        what = object.isEmpty() ? action : action + QLatin1Char(' ') + object;
        m_state.actions << what;
        const auto canned = m_state.canned.constFind(action + QLatin1Char(' ') + object);
        // Every Execute other than the existing-keys check counts as a page, even for a procedure
        // no table has.
        const bool isPage = action == QLatin1String("Execute") && object != QLatin1String("SP_LUMORIX_GETEXISTINGIDS");
        if (isPage) {
            // A client may send a page again on a new connection when the first one was
            // dropped; it is the same page, with the same fault.
            const size_t hash = pageIdentity(hexBin.isEmpty() ? QByteArrayView(body) : hexBin);
            // The same page twice running keeps its number: pages A, A, B are numbered 1, 1, 2.
            // The test for zero is for the first page, whose hash has nothing to be compared with.
            if (m_state.pages == 0 || hash != m_state.lastPageHash)
                ++m_state.pages;
            m_state.lastPageHash = hash;
            const int page = m_state.pages;
            const WebPeer::Fault fault = m_state.pageFault ? m_state.pageFault(page) : WebPeer::Fault::None;
            if (fault != WebPeer::Fault::None)
                return faulted(fault);
        } else if (m_state.requestFault != WebPeer::Fault::None) {
            // Applies to every request that is not a page, login included.
            return faulted(m_state.requestFault);
        } else if (object == QLatin1String("SP_LUMORIX_GETEXISTINGIDS") && m_state.checkFault) {
            // Requests are numbered from 1, and counted only while a function for this fault is
            // set.
            if (const WebPeer::Fault fault = m_state.checkFault(++m_state.checkRequests); fault != WebPeer::Fault::None)
                return faulted(fault);
        }
        // Comes after the faults but before the token check, so a canned reply needs no login; a
        // page answered this way is numbered but neither decoded nor stored.
        if (canned != m_state.canned.constEnd())
            return {WebPeer::Fault::None, canned->first, canned->second};
        if (action == QLatin1String("Login"))
            return login(o);
        // A bad token gets status 200 with Success false, so the client has to read the body to
        // notice it.
        if (o.value(QLatin1String("LoginToken")).toString() != m_state.token)
            return {WebPeer::Fault::None, 200, QStringLiteral("{\"Success\":false,\"Message\":\"Oturum geçersiz\"}")};
        if (action == QLatin1String("Select") && object == QLatin1String("MIGRATE_INFO"))
            return tableList();
        if (action == QLatin1String("Execute") && object == QLatin1String("SP_LUMORIX_GETEXISTINGIDS"))
            return existingKeys(o.value(QLatin1String("Parameters")).toObject());
        if (isPage)
            return page(object, hexBin);
        return {WebPeer::Fault::None, 400, QStringLiteral("{\"Message\":\"Bilinmeyen istek\"}")};
    }

    Reply login(const QJsonObject &o)
    {
        if (o.value(QLatin1String("Tenant")).toString() == m_state.tenant &&
            o.value(QLatin1String("Usercode")).toString() == m_state.userCode &&
            o.value(QLatin1String("Password")).toString() == m_state.password)
            return {WebPeer::Fault::None, 200,
                    QStringLiteral("{\"Success\":true,\"LoginToken\":%1}").arg(jsonText(m_state.token))};
        return {WebPeer::Fault::None, 200, QStringLiteral("{\"Success\":false,\"Message\":\"Kullanıcı bilgileri hatalı\"}")};
    }

    Reply tableList()
    {
        QJsonObject reply;
        reply.insert(QLatin1String("TotalCount"), m_state.totalCount < 0 ? QJsonValue() : QJsonValue(m_state.totalCount));
        // One result set: the rows. (A braced QJsonArray{rows} is the copy constructor for
        // some compilers and a one-element list for others.)
        QJsonArray resultSets;
        resultSets.append(m_state.tableList);
        reply.insert(QLatin1String("ResultSets"), resultSets);
        return {WebPeer::Fault::None, 200, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact))};
    }

    const WebPeer::Table *table(const QString &spName, const QString &webTable) const
    {
        // An empty name matches nothing, so a caller can search by one name and leave the other
        // empty; case is ignored. The pointer leads into m_state.tables and holds only while the
        // lock is held.
        for (const WebPeer::Table &t : m_state.tables)
            if ((!spName.isEmpty() && t.spName.compare(spName, Qt::CaseInsensitive) == 0) ||
                (!webTable.isEmpty() && t.webTable.compare(webTable, Qt::CaseInsensitive) == 0))
                return &t;
        return nullptr;
    }

    // Reads all the keys before anything is stored, so a refused page leaves no rows behind. An
    // empty array means success; a refusal is an array with a Message, also with status 200.
    Reply page(const QString &spName, QByteArrayView hexBin)
    {
        const WebPeer::Table *t = table(spName, {});
        if (!t)
            return {WebPeer::Fault::None, 200, QStringLiteral("[{\"Message\":\"Bilinmeyen prosedür\"}]")};
        QStringList keys;
        QList<PeerRow> rows;
        try {
            if (m_state.keysOnly) {
                keys = decodeHexBinKeys(hexBin, t->keyColumn);
            } else {
                rows = decodeHexBinPage(hexBin);
                for (const PeerRow &row : rows) {
                    if (!row.contains(t->keyColumn))
                        return {WebPeer::Fault::None, 200, QStringLiteral("[{\"Message\":\"Anahtar alanı yok\"}]")};
                    keys << row.value(t->keyColumn);
                }
            }
        } catch (const PageDecodeError &e) {
            return {WebPeer::Fault::None, 200,
                    QStringLiteral("[{\"Message\":%1}]").arg(jsonText(QString::fromUtf8(e.what())))};
        }
        // A set, so a page sent again adds no keys twice; its rows below replace those stored
        // under the same key.
        QSet<QString> &held = m_state.keys[t->webTable.toUpper()];
        for (const QString &key : keys)
            held.insert(key);
        if (!m_state.keysOnly) {
            QHash<QString, PeerRow> &stored = m_state.rows[t->webTable.toUpper()];
            for (qsizetype i = 0; i < rows.size(); ++i)
                stored.insert(keys[i], rows[i]);
        }
        // The number of rows as sent, repeated keys included; a page sent again adds another
        // entry.
        m_state.rowsPerPage << int(keys.size());
        return {WebPeer::Fault::None, 200, QStringLiteral("[]")};
    }

    // Returns those of the asked keys that are held, in the order asked: for 'A','B' with only A
    // held, the IDS text is 'A'. With none held it is empty.
    Reply existingKeys(const QJsonObject &parameters)
    {
        const QStringList asked = literalList(parameters.value(QLatin1String("IDS")).toString());
        m_state.batchSizes << int(asked.size());
        // The brackets create an empty set for a table not seen before, which answers that no key
        // is held.
        const QSet<QString> &held = m_state.keys[parameters.value(QLatin1String("TABLE")).toString().toUpper()];
        QStringList present;
        for (const QString &k : asked)
            if (held.contains(k))
                present << quotedKey(k);
        return {WebPeer::Fault::None, 200,
                QStringLiteral("[[{\"IDS\":%1}]]").arg(jsonText(present.join(QLatin1Char(','))))};
    }

    WebPeer::State &m_state;
};

QJsonObject listRow(const QString &table, const QString &key, const QString &sp, const QString &name, int sira,
                    const QString &where, const QString &webTable, const QString &webField)
{
    return QJsonObject{{"TABLOADI", table}, {"PRIMARYKEY", key},      {"SPNAME", sp},
                       {"NAME", name},      {"SIRA", sira},           {"WHERECOND", where},
                       {"WEBTABLENAME", webTable}, {"WEBFIELD", webField}};
}

WebPeer::WebPeer(quint16 port) : m_state(std::make_unique<State>()), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("WebPeer"));
    m_server = new PeerServer(*m_state);
    // Works because the server was created without a parent; an object that has one cannot change
    // threads.
    m_server->moveToThread(m_thread.get());
    // The server is deleted by its own thread as that thread ends, not by the destructor.
    QObject::connect(m_thread.get(), &QThread::finished, m_server, &QObject::deleteLater);
    m_thread->start();
    // Listening starts on the server's thread, which must own the socket. The blocking call means
    // that m_port is set before the constructor returns; with port 0 the system picks a free one,
    // hence the question to serverPort().
    QMetaObject::invokeMethod(
        m_server,
        [this, port] {
            m_server->listen(QHostAddress::LocalHost, port);
            m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

WebPeer::~WebPeer()
{
    // Closes on the server's thread, then ends the thread and waits, so no handler still uses the
    // state when the members are destroyed. The blocking call would deadlock if the peer were
    // destroyed from its own thread, for example by an observer.
    QMetaObject::invokeMethod(m_server, [this] { m_server->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString WebPeer::url() const
{
    QMutexLocker lock(&m_state->mutex);
    // The scheme follows the TLS setting of the moment, so a URL fetched before setTls() still
    // says http.
    return QStringLiteral("%1://127.0.0.1:%2/api/").arg(m_state->tls ? QLatin1String("https") : QLatin1String("http")).arg(m_port);
}

void WebPeer::setTls(const QSslConfiguration &server)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->tls = server;
}

void WebPeer::setLogin(const QString &tenant, const QString &userCode, const QString &password, const QString &token)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->tenant = tenant;
    m_state->userCode = userCode;
    m_state->password = password;
    m_state->token = token;
}

void WebPeer::addTable(const Table &table)
{
    QMutexLocker lock(&m_state->mutex);
    // Tables are searched in the order added, so the first one with a matching name wins.
    m_state->tables << table;
}

void WebPeer::setTableList(const QJsonArray &rows, int totalCount)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->tableList = rows;
    m_state->totalCount = totalCount;
}

void WebPeer::setCannedReply(const QString &action, const QString &object, const QString &reply, int status)
{
    QMutexLocker lock(&m_state->mutex);
    // A second reply for the same action and object replaces the first.
    m_state->canned.insert(action + QLatin1Char(' ') + object, {status, reply});
}

// The function is called on the server's thread with the lock held, so it must not call back into
// this object, which would wait for the lock forever. It gets the page number from 1, and an empty
// function means no faults.
void WebPeer::setPageFault(std::function<Fault(int)> fault)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->pageFault = std::move(fault);
}

void WebPeer::setRequestFault(Fault fault)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->requestFault = fault;
}

// Called under the lock like the page fault function, with the same ban on using the peer from
// inside. Its request count is not reset when a new function is set.
void WebPeer::setExistingKeysFault(std::function<Fault(int requestNumber)> fault)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->checkFault = std::move(fault);
}

void WebPeer::setRequestObserver(std::function<void(const QString &)> observer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}

// Meant to be set before the pages arrive: pages received while it is on leave their keys but no
// rows.
void WebPeer::setKeysOnly(bool on)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->keysOnly = on;
}

QStringList WebPeer::requestBodies() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->bodies;
}

QStringList WebPeer::actions() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->actions;
}

// Counts a page sent again right after itself once, so it can be lower than the number of page
// requests in actions().
int WebPeer::pageRequests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->pages;
}

QList<int> WebPeer::existingKeysBatchSizes() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->batchSizes;
}

QList<int> WebPeer::rowsPerPage() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->rowsPerPage;
}

// A copy, so the caller can read it while requests go on; empty for an unknown table.
QHash<QString, PeerRow> WebPeer::rows(const QString &webTable) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->rows.value(webTable.toUpper());
}

// Counts distinct keys rather than stored rows, so the number is right in keys-only mode too.
int WebPeer::rowCount(const QString &webTable) const
{
    QMutexLocker lock(&m_state->mutex);
    return int(m_state->keys.value(webTable.toUpper()).size());
}

bool WebPeer::holds(const QString &webTable, const QString &key) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->keys.value(webTable.toUpper()).contains(key);
}

// Forgets the stored data only; the recorded bodies, actions, page count and batch sizes go on
// from where they were.
void WebPeer::clearRows()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->rows.clear();
    m_state->keys.clear();
}
