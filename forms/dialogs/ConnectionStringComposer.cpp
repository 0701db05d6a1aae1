/*
 * Collects connection details in a dialog and turns them into one string. The controls are read
 * into a Degerler by degerler, and olustur, which needs no dialog, builds the text from it; an
 * empty result means that a required entry is missing. Both the test button and the hook take the
 * string by this same path, so what is tested is what the caller receives for the same entries.
 */
#include "dialogs/ConnectionStringComposer.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "sdm/FormKancalari.h"
#include "sdm/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString ConnectionStringComposer::olustur(const Degerler &d)
{
    ConnectionString cs;
    if (d.saglayici == SqliteDosyasi) {
        // The path is the only entry SQLite needs; blanks alone count as missing.
        if (d.dosya.trimmed().isEmpty())
            return {};
        cs.set(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        cs.set(QStringLiteral("Data Source"), d.dosya.trimmed());
        return cs.toString();
    }
    // Server and database are required, while an empty login or password still gives a string.
    if (d.sunucu.trimmed().isEmpty() || d.veritabani.trimmed().isEmpty())
        return {};
    cs.set(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB.1"));
    // The password is left out when empty and, unlike the other entries, is not trimmed, since
    // blanks can belong to it.
    if (!d.sifre.isEmpty())
        cs.set(QStringLiteral("Password"), d.sifre);
    // Follows the password: True when the string carries one, False when it does not.
    cs.set(QStringLiteral("Persist Security Info"), d.sifre.isEmpty() ? QStringLiteral("False") : QStringLiteral("True"));
    cs.set(QStringLiteral("User ID"), d.kullanici.trimmed());
    cs.set(QStringLiteral("Initial Catalog"), d.veritabani.trimmed());
    cs.set(QStringLiteral("Data Source"), d.sunucu.trimmed());
    return cs.toString();
}

ConnectionStringComposer::ConnectionStringComposer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectionStringComposer"));
    setWindowTitle(MetniCevir(QStringLiteral("Veri Baglantisi")));
    auto *form = new QFormLayout;
    cbSaglayici = new QComboBox(this);
    cbSaglayici->setObjectName(QStringLiteral("cbSaglayici"));
    // The order must match the Saglayici enum, because the index is cast to it: 0 is SQL Server
    // and 1 the SQLite file.
    cbSaglayici->addItems({QStringLiteral("SQL Server"), QStringLiteral("SQLite dosyası")});
    form->addRow(QStringLiteral("Sağlayıcı"), cbSaglayici);
    // Adds one labelled edit and puts both widgets into the provider's group, so that
    // saglayiciDegisti can hide the label together with its edit.
    const auto alan = [this, form](const char *name, const QString &label, QList<QWidget *> &group) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(320);
        auto *l = new QLabel(label, this);
        form->addRow(l, e);
        group << l << e;
        return e;
    };
    eSunucu = alan("eSunucu", QStringLiteral("Sunucu"), m_sqlServer);
    eVeritabani = alan("eVeritabani", QStringLiteral("Veritabanı"), m_sqlServer);
    eKullanici = alan("eKullanici", QStringLiteral("Kullanıcı"), m_sqlServer);
    eSifre = alan("eSifre", QStringLiteral("Şifre"), m_sqlServer);
    eSifre->setEchoMode(QLineEdit::Password);
    eKullanici->setText(QStringLiteral("SA"));
    eDosya = alan("eDosya", QStringLiteral("Dosya"), m_sqlite);

    btnSina = new QPushButton(QStringLiteral("Bağlantıyı Sına"), this);
    btnSina->setObjectName(QStringLiteral("btnSina"));
    lSonuc = new QLabel(this);
    lSonuc->setObjectName(QStringLiteral("lSonuc"));
    lSonuc->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(btnSina, 0, Qt::AlignLeft);
    layout->addWidget(lSonuc);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnSina, &QPushButton::clicked, this, &ConnectionStringComposer::btnSinaClick);
    connect(cbSaglayici, &QComboBox::currentIndexChanged, this, &ConnectionStringComposer::saglayiciDegisti);
    // Called once by hand, as the index was set before the signal was connected; without it the
    // rows of both providers would show at first.
    saglayiciDegisti();
}

void ConnectionStringComposer::saglayiciDegisti()
{
    const bool sqlite = cbSaglayici->currentIndex() == SqliteDosyasi;
    for (QWidget *w : m_sqlServer)
        w->setVisible(!sqlite);
    for (QWidget *w : m_sqlite)
        w->setVisible(sqlite);
    // An earlier test result says nothing about the newly chosen provider.
    lSonuc->clear();
}

ConnectionStringComposer::Degerler ConnectionStringComposer::degerler() const
{
    // Reads the hidden edits too; olustur uses just those of the chosen provider.
    Degerler d;
    d.saglayici = Saglayici(cbSaglayici->currentIndex());
    d.sunucu = eSunucu->text();
    d.veritabani = eVeritabani->text();
    d.kullanici = eKullanici->text();
    d.sifre = eSifre->text();
    d.dosya = eDosya->text();
    return d;
}

void ConnectionStringComposer::btnSinaClick()
{
    const QString cs = BaglantiCumlesi();
    if (cs.isEmpty()) {
        lSonuc->setText(MetniCevir(QStringLiteral("Bağlantı bilgileri eksik.")));
        return;
    }
    // The test runs on a connection object of its own, which goes away when this method ends; the
    // caller's string is not touched.
    TCorvanaDB probe(QStringLiteral("ConnectionStringProbe"));
    probe.setConnectionString(cs);
    try {
        probe.Open();
        lSonuc->setText(MetniCevir(QStringLiteral("Bağlantı başarılı.")));
    } catch (const EDatabaseError &e) {
        lSonuc->setText(MetniCevir(QStringLiteral("Bağlantı kurulamadı: ")) + e.message());
    }
}

void BaglantiCumlesiPenceresiniKur()
{
    // Installs the composer as a hook; it must run before anything asks for a connection string.
    formKancalari().baglantiCumlesi = [](QString &connectionString) {
        ConnectionStringComposer dialog;
        // On cancel the caller's string keeps its former value, and false tells that nothing was
        // chosen.
        if (ModalCalistir(dialog) != QDialog::Accepted)
            return false;
        connectionString = dialog.BaglantiCumlesi();
        return true;
    };
}
