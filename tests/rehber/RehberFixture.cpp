/*
 * Builds a program whose address book can be driven like a user would and whose effects can be
 * read back from files. The constructor fills REHBER, points the text editor and the desktop
 * opener to recorder scripts and registers the forms. Tests then act through rehber() or
 * smsGonder() and read the recorders' output or the batch logs under Actions/. The recorder files
 * stay until kayitlariSil() removes them, so it has to run between two actions, or the earlier
 * record is read at once.
 */
#include "RehberFixture.h"

#include "ArgumentRecorder.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "ini/IniFile.h"
#include "rehber/RehberFormlari.h"
#include "rehber/TFRehber.h"
#include "rehber/TFSendSMS.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "setup/TableDefinitions.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

RehberProgram::RehberProgram()
{
    // REHBER is created from the program's own table definition, so the tests work on its real
    // columns.
    for (const TabloTanimi &t : StandartTablolar())
        if (t.ad == QLatin1String("REHBER"))
            TabloyuTanimdanYarat(db(), t);
    kisi(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("05321110001"), QStringLiteral("ayse@example.com"));
    kisi(QStringLiteral("Şükrü Öztürk"), {}, QStringLiteral("sukru@example.com"));
    // The name carries & and < > so that text taken from it meets characters that are special in
    // markup.
    kisi(QStringLiteral("İlkay & <Çelik>"), QStringLiteral("05321110003"));
    IniFile ini(path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Metin Duzenleyici"), path(QStringLiteral("bin/editor")));
    ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Dosya Acici"), path(QStringLiteral("bin/acici")));
    ini.flush();
    ArgumentRecorderYaz(path(QStringLiteral("bin/editor")), path(QStringLiteral("editor.out")));
    ArgumentRecorderYaz(path(QStringLiteral("bin/acici")), path(QStringLiteral("acici.out")));
    ProgramTuru = ProgramTuruOtel;
    YetkiKontroluAktif = false;
    RehberFormlariniKur();
    ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"), QStringLiteral("CORVANA"));
    ParamYaz(QStringLiteral("SMS"), QStringLiteral("SMS Şirket"), QStringLiteral("DM0001"));
}

RehberProgram::~RehberProgram()
{
    // The form is released here because the base class, which provides the database, is destroyed
    // only after this body.
    FormuSerbestBirak(m_rehber.data());
    YetkiKontroluAktif = true;
    ParamHafizasiniTemizle();
}

void RehberProgram::kisi(const QString &adi, const QString &ceptel, const QString &email, const QString &web)
{
    // An empty text becomes an invalid QVariant, which is bound as NULL.
    const auto deger = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // NOT is an SQL keyword, so the column name needs its brackets.
    db().Execute(QStringLiteral("INSERT INTO REHBER (ADISOYADI, CEPTEL, EMAIL, WEB, [NOT]) VALUES (?, ?, ?, ?, ?)"),
                 {deger(adi), deger(ceptel), deger(email), deger(web), QStringLiteral("not")});
}

TFRehber &RehberProgram::rehber()
{
    // The QPointer turns null when the form is deleted, so the next call builds a new one.
    if (!m_rehber) {
        m_rehber = new TFRehber;
        m_rehber->Hazirla();
        m_rehber->show();
    }
    // Opening the dataset again brings in rows added by kisi() since the last call, before all
    // rows are selected.
    m_rehber->tDBG->Close();
    m_rehber->tDBG->Open();
    m_rehber->DBG->selectAll();
    return *m_rehber;
}

void RehberProgram::smsGonder(const QString &message, const std::function<void(TFSendSMS &)> &prepare)
{
    TFRehber &r = rehber();
    // The answer is queued before the click because the SMS form is modal. `prepare` runs after
    // the short waiting times are set and can change them, but a message it sets is replaced by
    // `message`.
    SonrakiModaliCevapla([message, prepare](QDialog &d) {
        auto &sms = dynamic_cast<TFSendSMS &>(d);
        sms.BeklemeSuresi = 2000;
        sms.FormBeklemeSuresi = 2000;
        if (prepare)
            prepare(sms);
        sms.memMsg->setPlainText(message);
        QTest::mouseClick(sms.BitBtn1, Qt::LeftButton);
    });
    r.F2SMSGnder1Click();
}

QStringList RehberProgram::kayit(const QString &out, int waitMs)
{
    // The program runs on its own: it is given the time to write what it was asked.
    if (!QTest::qWaitFor([&] { return QFile::exists(out); }, waitMs))
        return {};
    return ArgumentRecorderOku(out);
}

QStringList RehberProgram::editor(int waitMs)
{
    return kayit(path(QStringLiteral("editor.out")), waitMs);
}

QStringList RehberProgram::acici(int waitMs)
{
    return kayit(path(QStringLiteral("acici.out")), waitMs);
}

void RehberProgram::kayitlariSil()
{
    QFile::remove(path(QStringLiteral("editor.out")));
    QFile::remove(path(QStringLiteral("acici.out")));
}

QStringList RehberProgram::paketLoglari() const
{
    // The path is joined without a separator, so folder() has to end with one.
    return QDir(folder() + QStringLiteral("Actions")).entryList({QStringLiteral("SMS*.Txt")}, QDir::Files);
}

QStringList RehberProgram::logDegerleri(const QString &name) const
{
    QStringList values;
    const QString text = dosya(QStringLiteral("Actions/") + name);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        // A line such as "x(1)=abc" starts the value "abc". A later line without ")=" is added to
        // the value before it, while empty lines, "[Liste]" and lines ahead of the first value are
        // skipped.
        const qsizetype at = line.indexOf(QStringLiteral(")="));
        if (at >= 0)
            values << line.mid(at + 2);
        else if (!values.isEmpty() && !line.isEmpty() && line != QLatin1String("[Liste]"))
            values.last() += QStringLiteral("\r\n") + line;
    }
    return values;
}

QString RehberProgram::dosya(const QString &relative) const
{
    QFile f(folder() + relative);
    // A file that cannot be opened reads as an empty text, so logDegerleri() returns an empty list
    // for a missing log.
    return f.open(QIODevice::ReadOnly) ? decodeLegacyText(f.readAll()).text : QString();
}
