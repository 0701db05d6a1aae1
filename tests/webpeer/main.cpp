// The local web edition as a program of its own: for trying the migration (and the address
// book's SMS gateways) by hand on the embedded default, and for the benchmark, which runs it
// in a process apart so that its stored rows do not count against the program's memory.
//
//   corvana-webpeer [--port N] [--demo] [--keys-only] [--log] [--until-stdin-closes]
//                   [--table SP:WEBTABLE:KEYCOLUMN ...]
//
// Prints "URL <endpoint>" once it listens and, with --log, one line per request. It runs
// until it is stopped; with --until-stdin-closes (the benchmark, which owns it) it also
// stops when its standard input closes.
#include "WebPeer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTime>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The tables of the demo database (corvana-demo-db).
void demo(WebPeer &peer)
{
    const QJsonArray rows{
        listRow("ACENTA", "ACENTAID", "SP_WEB_AGENCY", "Acenteler", 1, {}, "Agency", "Id"),
        listRow("MISAFIR", "MISAFIRID", "SP_WEB_GUEST", "Misafirler", 2, {}, "Guest", "Id"),
        listRow("ODATIP", "ODATIP", "SP_WEB_ROOMTYPE", "Oda Tipleri", 3, {}, "RoomType", "Code"),
        listRow("PANTIPI", "PANTIPI", "SP_WEB_BOARD", "Pansiyon Tipleri", 4, {}, "BoardType", "Code"),
        listRow("MISUNVAN", "UNVAN", "SP_WEB_TITLE", "Ünvanlar", 5),
    };
    peer.setTableList(rows, int(rows.size()));
    for (const QJsonValue &v : rows) {
        const QJsonObject o = v.toObject();
        peer.addTable({o.value("SPNAME").toString(),
                       o.value("WEBTABLENAME").toString().isEmpty() ? o.value("TABLOADI").toString()
                                                                    : o.value("WEBTABLENAME").toString(),
                       o.value("PRIMARYKEY").toString()});
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    const qsizetype portAt = args.indexOf(QStringLiteral("--port"));
    if (portAt >= 0)
        port = quint16(args.value(portAt + 1).toUShort());
    WebPeer peer(port);
    if (!peer.listening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    if (args.contains(QStringLiteral("--demo")))
        demo(peer);
    peer.setKeysOnly(args.contains(QStringLiteral("--keys-only")));
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != QLatin1String("--table"))
            continue;
        const QStringList parts = args[i + 1].split(QLatin1Char(':'));
        if (parts.size() == 3)
            peer.addTable({parts[0], parts[1], parts[2]});
    }
    if (args.contains(QStringLiteral("--log")))
        peer.setRequestObserver([](const QString &line) {
            std::printf("%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                        line.toUtf8().constData());
            std::fflush(stdout);
        });
    std::printf("URL %s\n", qPrintable(peer.url()));
    std::fflush(stdout);

    std::unique_ptr<QSocketNotifier> input;
    if (args.contains(QStringLiteral("--until-stdin-closes"))) {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, &app, [&] {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                app.quit();
        });
    }
    return app.exec();
}
