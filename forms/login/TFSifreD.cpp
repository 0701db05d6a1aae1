/*
 * Changes a password in three stages: BtnPostClick tests the typed values against the stored
 * password and the rules, asks for confirmation, then writes the new password and the records of
 * when it was changed. Nothing is written before the confirmation. While FSDM->isSifreDegissin is
 * set, FormClose and BtnVazgecClick refuse to leave until m_degisti tells that a change was made.
 */
#include "login/TFSifreD.h"

#include "formml/ModalCalistir.h"
#include "login/LoginRules.h"
#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QLineEdit *upperCaseBox(QWidget *parent, const char *name, bool masked)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    // textEdited comes only from the user's own editing, not from setText, so the code that
    // FormShow fills in does not pass through here.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { BuyukHarfeCevir(edit); });
    return edit;
}

QString login(const QString &key, const QString &def)
{
    return ParamGetir(QStringLiteral("Login"), key, def);
}

} // namespace

bool RakamIceriyor(const QString &text)
{
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

bool HarfIceriyor(const QString &text)
{
    // Turkish letters outside ASCII do not count: ŞİĞ12345 has eight characters and digits, but
    // the result is false.
    for (const QChar c : text)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    return false;
}

TFSifreD::TFSifreD(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    EUser = upperCaseBox(Panel3, "EUser", false);
    EESifre = upperCaseBox(Panel3, "EESifre", true);
    EYSifre = upperCaseBox(Panel3, "EYSifre", true);
    EYSifre2 = upperCaseBox(Panel3, "EYSifre2", true);
    BtnPost->setText(QStringLiteral("&Değiştir"));

    auto *fields = new QFormLayout(Panel3);
    fields->addRow(QStringLiteral("Kullanıcı Kodu"), EUser);
    fields->addRow(QStringLiteral("Eski Şifre"), EESifre);
    fields->addRow(QStringLiteral("Yeni Şifre"), EYSifre);
    fields->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), EYSifre2);
}

void TFSifreD::FormShow()
{
    TFSimple::FormShow();
    EUser->setText(FSDM->User);
}

void TFSifreD::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Shift+Enter walks back through the boxes. The key is set to 0 and the base is not called, so
    // the same key press does not also move forward or confirm.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (shift & Qt::ShiftModifier)) {
        focusPreviousChild();
        key = 0;
        return;
    }
    TFSimple::FormKeyDown(key, shift);
}

void TFSifreD::FormClose(TCloseAction &action)
{
    // While a change is forced no way out closes the dialog but a changed password.
    if (FSDM->isSifreDegissin && !m_degisti) {
        messageSink().showError(MetniCevir(QStringLiteral("Şifrenizi Değiştirmelisiniz!")));
        // caNone keeps the dialog open.
        action = TCloseAction::caNone;
        return;
    }
    TFSimple::FormClose(action);
}

void TFSifreD::BtnVazgecClick()
{
    // HataVer does not return, so the cancel of the base class is reached only when no change is
    // forced.
    if (FSDM->isSifreDegissin)
        HataVer(MetniCevir(QStringLiteral("Şifrenizi Değiştirmelisiniz!")));
    TFSimple::BtnVazgecClick();
}

void TFSifreD::BtnPostClick()
{
    const QString user = EUser->text();
    if (user.isEmpty()) {
        EUser->setFocus();
        return;
    }
    const QString newPassword = EYSifre->text();
    // Each failed test ends the action through HataVer, so a later test can rely on the earlier
    // ones. The two new entries are compared first because that needs no query.
    if (newPassword != EYSifre2->text())
        HataVer(MetniCevir(
            QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz.")));
    QSqlQuery row = FSDM->DB->Execute(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU=?"), {user});
    if (!row.next())
        HataVer(MetniCevir(QStringLiteral("Kullanıcı kodu geçersiz!")));
    // BeklenenSifre turns the stored value into the text the user has to type; SaklanacakSifre
    // below does the opposite for the new one. Both must follow the same rule, or the next login
    // fails.
    if (BeklenenSifre(row.value(0).toString()) != EESifre->text())
        HataVer(MetniCevir(QStringLiteral("Eski şifreniz hatalı!")));
    if (newPassword.isEmpty())
        HataVer(MetniCevir(QStringLiteral("Yeni Şifrenizi Giriniz!")));
    // The temporary password is what forces a change, so accepting it as the new one would end
    // nothing.
    const QString temporary = GeciciSifre();
    if (newPassword == temporary)
        HataVer(MetniCevir(QStringLiteral("Yeni Şifreniz ") + temporary + QStringLiteral(" Olamaz!")));
    SaklanabilirSifreDenetle(newPassword);
    if (ProgramTuru == ProgramTuruOtel && newPassword.size() < 3)
        HataVer(MetniCevir(QStringLiteral("Yeni Şifreniz 3 Karakterden Kısa Olamaz!")));
    // These rules come on top of the ones above: in the hotel program AB1 passes the limit of
    // three characters, but with this setting it is refused for having fewer than eight.
    if (login(QStringLiteral("Kompleks Sifre Kullan"), QStringLiteral("0")) == QLatin1String("1")) {
        if (newPassword.size() < 8)
            HataVer(QStringLiteral("Yeni Şifre 8 Karakterden Kısa Olamaz!"));
        if (!RakamIceriyor(newPassword))
            HataVer(QStringLiteral("Şifre Rakam İçermelidir!"));
        if (!HarfIceriyor(newPassword))
            HataVer(QStringLiteral("Şifre Harf İçermelidir!"));
    }
    if (!OnayAl(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?")))
        return;

    FSDM->DB->Execute(QStringLiteral("UPDATE [USER] SET SIFRESI=? WHERE KODU=?"), {SaklanacakSifre(newPassword), user});
    const QDate today = QDate::currentDate();
    // The monthly rule keeps one mark for each month. A change in March with FSDM->User ALI writes
    // 1 under "03. Ayda ALI Sifresi Degisti" and the date under a second key with the same
    // beginning.
    if (login(QStringLiteral("Aylik Sifre Degistirmek Zorunlu"), QStringLiteral("0")) == QLatin1String("1")) {
        const QString month = today.toString(QStringLiteral("MM"));
        ParamYaz(QStringLiteral("Login"), month + QStringLiteral(". Ayda ") + FSDM->User + QStringLiteral(" Sifresi Degisti"),
                 QStringLiteral("1"));
        ParamYaz(QStringLiteral("Login"),
                 month + QStringLiteral(". Ayda ") + FSDM->User + QStringLiteral(" Sifre Degistirme Tarihi"),
                 KisaTarihMetni(today));
    } else if (login(QStringLiteral("Sifre Kac Gunde Degistirilsin"), QStringLiteral("0")).toInt() > 0) {
        // Reached only with the monthly rule off and a day count above 0; a setting that is not a
        // number reads as 0. The date has the fixed form yyyyMMdd, as in 20240305, whatever the
        // short date format is.
        ParamYaz(QStringLiteral("Login"), FSDM->User + QStringLiteral(" Sifre Degistirme Tarihi"),
                 today.toString(QStringLiteral("yyyyMMdd")));
    }
    // Set before the dialog ends, so that FormClose finds the change made and lets it close.
    m_degisti = true;
    done(mrOk);
    MesajVer(QStringLiteral("Şifreniz başarı ile değiştirildi."));
}
