// SOAP replies read for every operation of every registered client: the e-invoice and
// service units and the runtime's fixture client, whose ports cover every wire style. Besides reading
// without harm, the XML tree must agree with a plain pass of the XML reader, a tree must
// come back the same through the writer, a fault must be recognised the same way by the
// quick check and by the reader, and no message object may outlive its reply.
#include "FuzzCheck.h"

#include "EInvoiceClients.h"
#include "FixtureClient.h"
#include "ServiceClients.h"
#include "soap/SoapErrors.h"
#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

using namespace soap;

namespace {

struct Operation {
    const SoapClient *client;
    const PortInfo *port;
    const OperationInfo *operation;
};

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> all = [] {
        einvoice::registerEInvoiceClients();
        services::registerServiceClients();
        fixture::client();
        fixture::twin();
        std::vector<Operation> out;
        for (const SoapClient *c : SoapRegistry::instance().clients())
            for (const PortInfo &p : c->ports())
                for (const OperationInfo &o : p.operations)
                    out.push_back({c, &p, &o});
        return out;
    }();
    return all;
}

// Element names, attributes and text as a plain pass of the XML reader sees them.
struct Plain {
    int elements = 0;
    QString text;
};

Plain plainPass(const QByteArray &bytes, const QString &decoded)
{
    QXmlStreamReader r(decoded);
    Plain p;
    int depth = 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++p.elements;
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            p.text += r.text();
        }
    }
    Q_UNUSED(bytes);
    return p;
}

// Children with adjacent texts joined and empty texts dropped, as a writer and a reader
// see them.
std::vector<std::pair<const XmlNode *, QString>> normalised(const XmlNode &n)
{
    std::vector<std::pair<const XmlNode *, QString>> out;
    for (const auto &c : n.children) {
        if (c->isElement()) {
            out.emplace_back(c.get(), QString());
        } else if (!c->text.isEmpty()) {
            if (!out.empty() && !out.back().first)
                out.back().second += c->text;
            else
                out.emplace_back(nullptr, c->text);
        }
    }
    return out;
}

QString describe(const XmlNode &n)
{
    QString d = QLatin1Char('{') + n.ns + QLatin1Char('}') + n.name;
    for (const auto &a : n.attributes)
        d += QStringLiteral(" {") + a.ns + QLatin1Char('}') + a.name + QLatin1Char('=') + a.value;
    return d;
}

void sameTree(const XmlNode &a, const XmlNode &b)
{
    std::vector<std::pair<const XmlNode *, const XmlNode *>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        FUZZ_CHECK(describe(*x) == describe(*y), describe(*x) + QStringLiteral(" came back as ") + describe(*y));
        const auto xs = normalised(*x);
        const auto ys = normalised(*y);
        FUZZ_CHECK(xs.size() == ys.size(), describe(*x) + QStringLiteral(": children changed"));
        for (size_t i = 0; i < xs.size(); ++i) {
            FUZZ_CHECK(bool(xs[i].first) == bool(ys[i].first), describe(*x) + QStringLiteral(": child kinds changed"));
            if (xs[i].first)
                pending.emplace_back(xs[i].first, ys[i].first);
            else
                FUZZ_CHECK(xs[i].second == ys[i].second, QStringLiteral("text [") + xs[i].second +
                                                              QStringLiteral("] came back as [") + ys[i].second +
                                                              QLatin1Char(']'));
        }
    }
}

void tree(const QByteArray &bytes)
{
    std::unique_ptr<XmlNode> root;
    try {
        root = readXmlDocument(bytes);
    } catch (const XmlParseError &) {
        return;
    }
    // Every element knows where it stands in the document.
    int elements = 0;
    std::vector<const XmlNode *> pending{root.get()};
    while (!pending.empty()) {
        const XmlNode *n = pending.back();
        pending.pop_back();
        ++elements;
        FUZZ_CHECK(0 <= n->sourceStart && n->sourceStart <= n->contentStart && n->contentStart <= n->contentEnd &&
                       n->contentEnd <= n->sourceEnd && n->sourceEnd <= n->document.size(),
                   QStringLiteral("offsets of ") + describe(*n));
        FUZZ_CHECK(n->sourceXml().startsWith(QLatin1Char('<')) && n->sourceXml().endsWith(QLatin1Char('>')),
                   QStringLiteral("source of ") + describe(*n) + QStringLiteral(": ") + n->sourceXml());
        for (const auto &c : n->children)
            if (c->isElement())
                pending.push_back(c.get());
    }
    const Plain plain = plainPass(bytes, root->document);
    FUZZ_CHECK(elements == plain.elements, QStringLiteral("%1 elements, the reader saw %2").arg(elements).arg(plain.elements));
    FUZZ_CHECK(root->textContent() == plain.text, "the text differs from the reader's");

    // Written and read again, the tree is the same tree. The writer takes the prefixes the
    // document declared; the XML reader accepts some prefixes in a declaration that it
    // refuses in a name, so documents declaring such are not written.
    static const QRegularExpression plainPrefix(QStringLiteral("^([A-Za-z_][A-Za-z0-9._-]*)?$"));
    pending.push_back(root.get());
    while (!pending.empty()) {
        const XmlNode *n = pending.back();
        pending.pop_back();
        for (const auto &d : n->namespaceDecls)
            if (!plainPrefix.match(d.first).hasMatch())
                return;
        for (const auto &c : n->children)
            if (c->isElement())
                pending.push_back(c.get());
    }
    const QByteArray written = writeXmlDocument(*root, QStringLiteral("utf-8"));
    std::unique_ptr<XmlNode> again;
    try {
        again = readXmlDocument(written);
    } catch (const XmlParseError &e) {
        FUZZ_CHECK(false, QStringLiteral("the writer wrote what the reader refuses: ") + e.message() +
                              QLatin1Char('\n') + QString::fromUtf8(written));
    }
    sameTree(*root, *again);
}

void reply(const QByteArray &bytes, const Operation &op)
{
    const int before = SoapObject::liveCount();
    bool fault = false;
    bool failed = false;
    {
        SoapReader reader(*op.client, *op.port);
        std::vector<SoapValue> args(op.operation->params.size());
        try {
            const SoapValue value = reader.readResponse(*op.operation, bytes, args);
        } catch (const ERemotableException &) {
            fault = true;
            failed = true;
        } catch (const SoapError &) {
            failed = true;
        }
    }
    const bool looksLikeFault = SoapReader::isFault(bytes);
    FUZZ_CHECK(!fault || looksLikeFault, "a fault raised that the quick check does not see");
    FUZZ_CHECK(!looksLikeFault || failed, "a fault envelope read as an answer");
    FUZZ_CHECK(SoapObject::liveCount() == before,
               QStringLiteral("%1 objects outlived the reply").arg(SoapObject::liveCount() - before));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<Operation> &all = operations();
    const Operation &op = all[((size_t(data[0]) << 8) | data[1]) % all.size()];
    const QByteArray bytes = fuzzBytes(data + 2, size - 2);
    tree(bytes);
    reply(bytes, op);
    return 0;
}
