// The web login and the table list of the main form.
#include "CorvanaWebeAktar.h"

#include "FailureText.h"
#include "migration/SchemaSteps.h"
#include "sdm/Messages.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/Settings.h"
#include "webedition/JsonPost.h"
#include "webedition/TableListReply.h"
#include "webedition/WebMessages.h"
#include "webedition/WebPassword.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

// Saves the three inputs, posts them as a login request and keeps the token from the reply, which
// the table list request later carries. The transfer button is passed to Busy as the last step,
// after the token is set.
void TFCorvanaWebeAktar::btnLoginClick(QObject *)
{
    // Event processing while a handler runs can deliver another click, so a second call leaves at
    // once instead of starting a request inside the first.
    if (m_busy)
        return;
    Busy busy(*this);
    // The inputs are stored before the request goes out, so they are kept even when the login
    // fails. The password passes through protectWebPassword for storage, while the request takes
    // it straight from the edit field.
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Tenant"), txtTenant->text());
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Kodu"), txtUserCode->text());
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), protectWebPassword(txtPassword->text()));

    const QString reply = JsonPost(EndPointURL, QString(),
                                   loginRequest(txtTenant->text(), txtUserCode->text(), txtPassword->text()), QString(),
                                   QString(), LoginTimeoutMs, resentLogger(QStringLiteral("Login isteği")));
    const LoginReply login = readLoginReply(reply);
    if (!login.succeeded)
        HataVer(login.failure);
    TokenStr = login.token;
    MesajVer(QStringLiteral("Login Başarılı"));
    busy.enableAfterwards(btnAktarim);
}

void TFCorvanaWebeAktar::btnSPATabloGetirClick(QObject *)
{
    if (m_busy)
        return;
    Busy busy(*this);
    // The copy runs outside the try block, so an exception from it leaves this handler instead of
    // ending in the log line below.
    if (ViewVarmi(QStringLiteral("QMUH_HESAPISL")))
        copyAccountingLinesOnce();
    const QString request = tableListRequest(TokenStr);
    try {
        const QString reply = JsonPost(EndPointURL, QString(), request, QString(), QString(), RequestTimeoutMs,
                                       resentLogger(QStringLiteral("Tablo listesi isteği")));
        // A plain text test: a reply that does not mention TotalCount anywhere is treated as a
        // failure, and both the reply and the request are logged.
        if (!reply.contains(QLatin1String("TotalCount"))) {
            LogaYaz(QStringLiteral("Hata:") + reply, true);
            LogaYaz(QStringLiteral("Request:") + request, false);
            HataVer(QStringLiteral("Hata:") + reply);
        }
        // The order matters: this call refills tTablolar and deletes the old boxes, which frees
        // their object names for the new boxes laid out next.
        JSONdanTabloGetir(reply);
        layTableCheckBoxes();
    } catch (const std::exception &e) {
        LogaYaz(QStringLiteral("Hata:") + failureText(e), true);
    }
}

void TFCorvanaWebeAktar::JSONdanTabloGetir(const QString &ApiResponse)
{
    const TableListReply reply(ApiResponse);
    const int n = reply.rowLimit();
    tTablolar->clear();
    // Direct children are enough, because layTableCheckBoxes parents its boxes to pnlMain itself.
    // The list is a copy of pointers, so deleting a box does not disturb the loop.
    const QList<QCheckBox *> boxes = pnlMain->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = boxes.size() - 1; i >= 0; --i)
        delete boxes[i];

    for (int i = 0; i < n; ++i) {
        // Lets the window repaint between rows, since adding a column may take time.
        QCoreApplication::processEvents();
        // The row limit is an upper bound; the first missing row ends the list early.
        const std::optional<TabloSatiri> row = reply.row(i);
        if (!row)
            break;
        // A row without a table name gets no flag column but still enters the list.
        if (!row->TabloAdi.isEmpty())
            AlanYoksaEkle(row->TabloAdi, QStringLiteral("WEBAKTARILDI"), QStringLiteral("BIT"));
        tTablolar->insert(*row);
    }
}

void TFCorvanaWebeAktar::layTableCheckBoxes()
{
    TabloKutulari.clear();
    // Boxes are stored from index 1, matching p below, so one extra slot is needed and slot 0
    // stays unused.
    TabloKutulari.resize(tTablolar->count() + 1);
    KiboTablolari.clear();
    for (int i = 0; i < tTablolar->count(); ++i) {
        const TabloSatiri &row = tTablolar->row(i);
        tTablolar->setCurrent(i);
        const int p = i + 1;
        const QString name = QStringLiteral("cb") + QString::number(row.Sira);
        // Two rows with the same Sira would share an object name. The exception ends in the catch
        // block of btnSPATabloGetirClick, and boxes placed before it stay.
        if (pnlMain->findChild<QCheckBox *>(name, Qt::FindDirectChildrenOnly))
            throw std::runtime_error(QStringLiteral("A component named %1 already exists.").arg(name).toStdString());
        auto *box = new QCheckBox(row.Name, pnlMain);
        TabloKutulari[p] = box;
        box->setObjectName(name);
        // Three columns, filled row by row: p = 1, 2, 3 land at x 335, 535, 735 with y 90, and p =
        // 4 starts the next line at x 335, y 114.
        const int left = p % 3 == 1 ? 335 : p % 3 == 2 ? 535 : 735;
        box->adjustSize();
        box->move(left, 90 + 24 * ((p - 1) / 3));
        box->show();
        if (row.Name.startsWith(QLatin1String("Kibo")) && KiboTablolari.size() < 16)
            KiboTablolari << row.TabloAdi;
    }
}
