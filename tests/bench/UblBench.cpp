// Registers the UyumSoft unit with its UBL invoice model, then writes a 1,000-line invoice as
// a SendInvoice request and reads it back as a GetInboxInvoice reply, printing the time of
// each step and the peak memory. Run it by hand on a release build:
//   ./corvana-ubl-bench [lines]

#include "SampleInvoice.h"
#include "SoapTestHelpers.h"

#include "EInvoiceClients.h"
#include "uyumsoft/WSDLUyumSoft.h"

#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// ru_maxrss is the high-water mark of the whole process, which Linux gives in kilobytes. It never
// falls, so a step's figure is the peak reached so far, not what that step used.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The timer is read, not stopped or restarted, so the caller decides what a figure covers.
void report(const char *step, const QElapsedTimer &timer, const char *target = "")
{
    std::printf("%-44s %9.1f ms   peak %7ld KB  %s\n", step, timer.nsecsElapsed() / 1e6, peakKb(), target);
}

// The object's canonical text, hashed (the text of a large invoice is itself megabytes).
QByteArray fingerprint(const soap::SoapObject &object)
{
    return QCryptographicHash::hash(describe(object).toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    using namespace soap;

    QElapsedTimer timer;
    timer.start();
    const ClientDecl &decl = einvoice::WSDLUyumSoftDecl();
    report("declarations expanded", timer);
    // A second timer measures registration alone while the first runs on, so the line printed
    // after both covers expansion and registration together.
    QElapsedTimer registration;
    registration.start();
    einvoice::registerEInvoiceClients();
    report("e-invoice units registered", registration);
    std::printf("%-44s %9.1f ms   (%zu declarations; target < 100 ms)\n", "first registration of the unit, in all",
                timer.nsecsElapsed() / 1e6, decl.types.size());

    const SoapClient &client = einvoice::WSDLUyumSoft();
    const PortInfo &port = client.port("IIntegration");
    timer.restart();
    auto info = client.create("InvoiceInfo");
    info->set("Invoice", SoapValue(sampleInvoice(lines)));
    info->setText("Scenario", "eInvoice");
    // Taken before info is moved into the array below, after which info can no longer be used to
    // reach the invoice.
    const QByteArray expected = fingerprint(*info->object("Invoice"));
    SoapValue invoices = SoapValue::array();
    invoices.items().emplace_back(std::move(info));
    std::vector<SoapValue> args = soapArgs(std::move(invoices));
    report(qPrintable(QStringLiteral("invoice of %1 lines built").arg(lines)), timer);

    timer.restart();
    QByteArray request = SoapWriter(client, port).writeRequest(*port.operation("SendInvoice"), args, {});
    report("SendInvoice request written", timer, "(target < 500 ms)");
    std::printf("%-44s %9.2f MB\n", "request size", request.size() / 1048576.0);
    // Drops the written invoice so that it does not add to the memory in use while the reply is
    // read.
    args.clear();

    // The reply a service gives for the invoice: the same element inside GetInboxInvoice's frame.
    const qsizetype start = request.indexOf("<NS1:Invoice ");
    // The 14 is the length of the closing tag, so the cut keeps it. The blank at the end of the
    // opening search text stops a longer element name that begins with Invoice from matching.
    const qsizetype end = request.indexOf("</NS1:Invoice>") + 14;
    const QString element = QString::fromUtf8(request.mid(start, end - start));
    // The frame declares NS1 again, because the cut element uses that prefix and has lost the
    // envelope around it.
    const QByteArray reply = replyEnvelope(QStringLiteral("<GetInboxInvoiceResponse xmlns=\"http://tempuri.org/\" xmlns:NS1="
                                                          "\"http://tempuri.org/\"><GetInboxInvoiceResult IsSucceded=\"true\"><Value>")
                                           + element
                                           + QStringLiteral("<Scenario>eInvoice</Scenario></Value></GetInboxInvoiceResult>"
                                                            "</GetInboxInvoiceResponse>"));
    request.clear();

    timer.restart();
    std::vector<SoapValue> none;
    const SoapValue result = SoapReader(client, port).readResponse(*port.operation("GetInboxInvoice"), reply, none);
    report("GetInboxInvoice reply read", timer, "(target < 500 ms)");

    SoapObject &read = *result.object()->object("Value")->object("Invoice");
    // The order matters: the received text is compared first and then cleared, because the
    // expected hash comes from an invoice that was built here and never received.
    const bool keptText = read.text("OzgunXML") == element;
    read.clear("OzgunXML");
    const bool equal = fingerprint(read) == expected;
    std::printf("%-44s %s\n", "read back equal, received text kept", equal && keptText ? "yes" : "NO");
    std::printf("%-44s %9ld KB   (target < 150 MB)\n", "peak memory", peakKb());
    // Only correctness decides the exit code; a missed time or memory target shows in the printout
    // alone.
    return equal && keptText ? 0 : 1;
}
