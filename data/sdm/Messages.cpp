/*
 * Carries the program's texts to the user and to the error log: message boxes, confirmations,
 * status bar, trace memo, wait form and tooltip. A box text is looked up in the dictionary, filled
 * with its arguments by composeMessage and handed to the installed sink, whose answer comes back.
 * The error functions then throw SilentAbort, so code after them does not run. The translator, the
 * wait-closing hook and the wait form are shared by the whole program, and as widgets are involved
 * the calls belong on the GUI thread.
 */
#include "sdm/Messages.h"

#include "db/DbError.h"
#include "ini/IniFile.h"
#include "messages/MessageSink.h"
#include "sdm/BusinessDate.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFBekle.h"
#include "sdm/TFSDM.h"
#include "sdm/UygulamaBileseni.h"
#include "text/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>

#include <optional>

namespace {

// A static inside a function exists from its first use on, so it can be set while other globals
// are still being built. It is empty until MetinCevirmeniAyarla is called, and MetniCevir then
// returns its input.
std::function<QString(const QString &, bool)> &translator()
{
    static std::function<QString(const QString &, bool)> t;
    return t;
}

std::function<void()> &loadingCloseWait()
{
    static std::function<void()> f;
    return f;
}

// Turns null by itself when the form is deleted, from wherever that happens, so the null tests
// below can be relied on.
QPointer<TFBekle> bekleFormu;

// May be null when neither window exists; callers have to check.
QWidget *mainWindow()
{
    if (QWidget *w = UygulamaBileseni(QStringLiteral("FMain")))
        return w;
    return UygulamaBileseni(QStringLiteral("FMainS"));
}

// Status panels: the QLabels that a host's status bar "SB" carries, in order.
void setStatusPanel(QWidget *form, int panel, const QString &text)
{
    if (!form)
        return;
    auto *sb = form->findChild<QStatusBar *>(QStringLiteral("SB"));
    if (!sb)
        return;
    // Labels nested deeper inside the bar are not counted, so panel numbers follow the bar's own
    // children only. A number outside the list is ignored below.
    const QList<QLabel *> panels = sb->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (panel < 0 || panel >= panels.size())
        return;
    panels[panel]->setText(text);
    // Painted at once, because a caller busy with long work does not get back to the event loop.
    sb->repaint();
}

} // namespace

// The arguments are ready texts, so s, d, f and n behave alike and just take the next one. "%s /
// %d%%" with the single argument "3" gives "3 / %": a missing argument becomes empty, a surplus
// one is ignored. Inserted values are not scanned again, so a "%" inside them stays as it is.
QString FormatMetni(const QString &format, const QStringList &args)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar c = format[i + 1];
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (c == QLatin1Char('s') || c == QLatin1Char('d') || c == QLatin1Char('f') || c == QLatin1Char('n')) {
                out += next < args.size() ? args[next] : QString();
                ++next;
                ++i;
                continue;
            }
        }
        // Ordinary characters land here, and so does a "%" at the very end or before any other
        // character.
        out += format[i];
    }
    return out;
}

void MetinCevirmeniAyarla(std::function<QString(const QString &, bool)> t)
{
    translator() = std::move(t);
}

void BeklemePenceresiKapatmaAyarla(std::function<void()> closeWait)
{
    loadingCloseWait() = std::move(closeWait);
}

QString MetniCevir(const QString &text, bool isMessage)
{
    if (!translator())
        return text;
    const QString t = translator()(text, isMessage);
    // A blank translation counts as none, so the user does not get an empty text.
    return t.trimmed().isEmpty() ? text : t;
}

QString MetniCevirFmt(const QString &format, const QStringList &args, bool isMessage)
{
    // The format is translated before the values go in; otherwise each set of values would need a
    // dictionary entry of its own.
    return FormatMetni(MetniCevir(format, isMessage), args);
}

namespace {

OnayCevabi mesajGoster(MesajTuru tur, const QString &msg, const QStringList &args, bool formatli,
                       bool iptalli = false)
{
    return messageSink().show(composeMessage(tur, msg, args, formatli, iptalli));
}

// Used by HataVer and HataVerFmt; HataGoster passes even an empty text on unchanged.
QString orDefault(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : text;
}

} // namespace

namespace {

// The message dictionary's translation of the caller's text, or nothing when the
// interface is Turkish or the dictionary has none.
std::optional<QString> translation(const QString &msg)
{
    if (!YabanciArayuz)
        return std::nullopt;
    // The dictionary is asked with the plain capital form of the text: "Şifre" is looked up as
    // "SIFRE".
    const QString key = TurkceKarakterTemizle(msg).toUpper();
    const QString t = MetniCevir(key, true);
    // MetniCevir gives the key back when it finds nothing. The comparison uses the cleaned form,
    // so an entry that differs from the key only in Turkish letters or case counts as no
    // translation, and the caller's own spelling is shown.
    if (TurkceKarakterTemizle(t).toUpper() == key)
        return std::nullopt;
    return t;
}

} // namespace

Mesaj composeMessage(MesajTuru tur, const QString &msg, const QStringList &args, bool formatli, bool iptalli)
{
    Mesaj m;
    m.tur = tur;
    const std::optional<QString> t = translation(msg);
    const QString shown = t.value_or(msg);
    // Text that is not a format skips FormatMetni, so a "%" in it is shown literally.
    m.metin = formatli ? FormatMetni(shown, args) : shown;
    // Keeps the caller's text before translation and before its arguments are filled in.
    m.orijinal = msg;
    m.formatli = formatli;
    m.iptalli = iptalli;
    m.yabanci = t.has_value();
    return m;
}

// The kind passed here does not matter, as only the finished text is taken and no box is shown.
QString MesajMetni(const QString &msg, const QStringList &args, bool formatli)
{
    return composeMessage(MesajTuru::Bilgi, msg, args, formatli).metin;
}

// Does not return: callers rely on the throw to stop, and put nothing after it that has to run.
void HataVer(const QString &text)
{
    mesajGoster(MesajTuru::Hata, orDefault(text), {}, false);
    throw SilentAbort();
}

void HataVerFmt(const QString &format, const QStringList &args)
{
    mesajGoster(MesajTuru::Hata, orDefault(format), args, true);
    throw SilentAbort();
}

void HataGoster(const QString &text)
{
    mesajGoster(MesajTuru::Hata, text, {}, false);
    throw SilentAbort();
}

void MesajVer(const QString &text)
{
    mesajGoster(MesajTuru::Bilgi, text, {}, false);
}

void MesajVerFmt(const QString &format, const QStringList &args)
{
    mesajGoster(MesajTuru::Bilgi, format, args, true);
}

void UyariVer(const QString &text)
{
    mesajGoster(MesajTuru::Uyari, text, {}, false);
}

bool OnayAl(const QString &text)
{
    // An answer other than Evet gives false.
    return mesajGoster(MesajTuru::Onay, text, {}, false) == OnayCevabi::Evet;
}

bool OnayAlFmt(const QString &format, const QStringList &args)
{
    return mesajGoster(MesajTuru::Onay, format, args, true) == OnayCevabi::Evet;
}

bool OnayAlIptalli(const QString &text)
{
    const OnayCevabi answer = mesajGoster(MesajTuru::Onay, text, {}, false, true);
    // Cancel ends the whole action, so it cannot be mistaken for a No by the caller.
    if (answer == OnayCevabi::Iptal)
        throw SilentAbort();
    return answer == OnayCevabi::Evet;
}

bool SoruSor(const QString &text)
{
    // Goes straight to the sink, without the dictionary. No and Cancel both give false.
    return messageSink().question(text) == OnayCevabi::Evet;
}

// Returns only when showing is switched off, because HataGoster throws. Both switches count as on
// when they are not set.
void HataKaydet(const QString &text)
{
    const bool show = ParamGetir(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"),
                                 QStringLiteral("1")) == QLatin1String("1");
    const bool save = ParamGetir(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                                 QStringLiteral("1")) == QLatin1String("1");
    // The log gets the entry before the box: the box ends the action.
    if (save)
        HataDosyasinaYaz(text);
    if (show)
        HataGoster(text);
}

void HataDosyasinaYaz(const QString &text)
{
    // The last key written to each log file, and how many entries it has had.
    static QHash<QString, QPair<QString, int>> lastKeys;
    const QString folder = ProgramKlasoru() + QStringLiteral("Errors/");
    const QString file = folder + QStringLiteral("ErrorLog.Txt");
    const QDateTime now = QDateTime::currentDateTime();
    const QString section = KisaTarihMetni(now.date());
    const QString user = FSDM ? FSDM->User : QString();
    // Entries stand under the day's section with time and user as the key. Three errors of ADMIN
    // at 14:05:09 get "14:05:09 : ADMIN", the same with " (2)" and the same with " (3)".
    QString key = UzunSaatMetni(now.time()) + QStringLiteral(" : ") + user;
    // Two errors in the same second for the same user each keep their entry.
    QPair<QString, int> &last = lastKeys[file];
    // Compared with the key before its number is added; the stored key must stay bare, or the
    // third error in a second would not match. The count lives in memory and starts anew with each
    // run.
    if (key == last.first) {
        ++last.second;
    } else {
        last = {key, 1};
    }
    if (last.second > 1)
        key += QStringLiteral(" (%1)").arg(last.second);
    QString value = text;
    // An entry of the log takes one line, so line breaks become blanks; "\r\n" leaves two.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!IniFile::appendEntry(file, section, key, value))
        QFile::rename(file, folder + section + QStringLiteral("ErrorLog.Txt"));
}

void DurumCubuguYaz(const QString &text, int panel)
{
    // With a foreign interface panel 0 is emptied instead of showing the text; the other panels
    // get it unchanged.
    const QString t = panel == 0 && YabanciArayuz ? QString() : text;
    setStatusPanel(UygulamaBileseni(QStringLiteral("FMain")), panel, t);
    setStatusPanel(UygulamaBileseni(QStringLiteral("FMainS")), panel, t);
}

void OturumBilgisiniGoster()
{
    if (!FSDM)
        return;
    QString branch;
    // The list of branch codes takes precedence over the single code; with neither, the line
    // speaks of all branches.
    if (!KullaniciSubeKodlari.isEmpty())
        branch = QStringLiteral(" Branches : ") + KullaniciSubeKodlari;
    else if (!KullaniciSubeKodu.isEmpty())
        branch = QStringLiteral(" Branch : ") + KullaniciSubeKodu + QLatin1Char(' ');
    else
        branch = QStringLiteral(" All Branches ");
    // A status routine: a closed connection or a database without the business-date table
    // (a company being created) shows today's date; it never opens or stops anything.
    QDate businessDate = QDate::currentDate();
    // businessDate already holds today's date, so an exception on the way simply leaves that in
    // place.
    try {
        if (FSDM->DB->Connected() && TabloVarmi(QStringLiteral("PTARIH")))
            businessDate = ProgramTarihiGetir();
    } catch (const std::exception &) {
    }
    const QString head = KisaTarihMetni(businessDate) + QStringLiteral(" : ") + FSDM->User + QStringLiteral(" (") +
                         QString::number(KullaniciSeviyesi) + QStringLiteral(") Logged In ");
    QString line;
    QString picture;
    // Each case also picks the name under which a picture is sought in the program folder. Without
    // such a file the window keeps the picture it has.
    if (!SeciliVeritabaniAdi.isEmpty()) {
        line = head + SeciliVeritabaniAdi + branch + AnaParaBirimi + QLatin1Char(' ') + DilKodu;
        picture = SeciliVeritabaniAdi;
    } else if (SQLServerModu) {
        picture = FSDM->DB->DefaultDatabase();
        line = head + picture + branch + QLatin1Char(' ') + AnaParaBirimi + QLatin1Char(' ') + DilKodu.toUpper() +
               QStringLiteral(" Ver : ") + VersiyonMetni;
    } else {
        picture = AktifVeriKaynagiGetir();
        line = head + picture + QLatin1Char(' ') + AnaParaBirimi + QLatin1Char(' ') + DilKodu;
    }
    DurumCubuguYaz(line, 1);
    const QString image = ProgramKlasoru() + picture + QStringLiteral(".jpg");
    if (QFile::exists(image))
        if (QWidget *w = mainWindow())
            if (auto *label = w->findChild<QLabel *>(QStringLiteral("MainImage")))
                label->setPixmap(QPixmap(image));
}

// A text is dropped, not stored, when its memo is not in view: with tabs, page 0 takes ordinary
// texts and page 1 errors. Without tabs, mmoSQL takes both.
void TakipYaz(const QString &text, bool toErrorMemo)
{
    if (!TakipAktif)
        return;
    QWidget *main = mainWindow();
    if (!main)
        return;
    QPlainTextEdit *memo = nullptr;
    auto *pages = main->findChild<QTabWidget *>(QStringLiteral("PCMain"));
    if (!pages)
        memo = main->findChild<QPlainTextEdit *>(QStringLiteral("mmoSQL"));
    else if (pages->currentIndex() == 0 && !toErrorMemo)
        memo = main->findChild<QPlainTextEdit *>(QStringLiteral("mmoSQL"));
    else if (pages->currentIndex() == 1 && toErrorMemo)
        memo = main->findChild<QPlainTextEdit *>(QStringLiteral("mmoSQLError"));
    if (!memo || !memo->isVisible())
        return;
    // Keeps the memo from growing without limit: past 5000 lines it is emptied and starts again
    // with this text.
    if (memo->blockCount() > 5000)
        memo->clear();
    QTextCursor c(memo->document());
    // New lines go in at the top, so the latest one is seen without scrolling.
    c.movePosition(QTextCursor::Start);
    c.insertText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral(" : ") + text +
                 QLatin1Char('\n'));
}

void BeklemeBaslat(const QString &)
{
    // Override cursors form a stack in Qt; pushing only when there is none keeps repeated calls
    // from piling up.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BeklemeBitir()
{
    // Empties the whole stack, including cursors that other code has pushed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (loadingCloseWait())
        loadingCloseWait()();
}

void BekleFormuGoster(const QString &text)
{
    if (!bekleFormu)
        bekleFormu = new TFBekle();
    bekleFormu->show();
    // The opening text is translated here, while BekleMesajiYaz shows its text as given.
    bekleFormu->Lmsg->setText(MetniCevir(text));
    bekleFormu->repaint();
}

void BekleMesajiYaz(const QString &text)
{
    // Progress texts are simply dropped while no wait form is open, so callers need not check.
    if (!bekleFormu)
        return;
    bekleFormu->Lmsg->setText(text);
    bekleFormu->repaint();
}

void BekleFormuKapat()
{
    // Deleting null does nothing, so closing twice is allowed. The cursor is restored and the hook
    // called even if no form was open.
    delete bekleFormu.data();
    BeklemeBitir();
}

void IpucuGoster(int x, int y, const QString &caption, const QString &hint, const QString &, int seconds, int maxWidth)
{
    QWidget *main = QApplication::activeWindow();
    if (!main)
        return;
    // -1 means a default place near the lower right corner: in a window of 1000 by 700 that is
    // 780, 600, relative to the window.
    if (x == -1)
        x = main->width() - 220;
    if (y == -1)
        y = main->height() - 100;
    // The caption and the hint go in with a single arg call, so a "%3" inside the caption is not
    // replaced by the hint. Both are escaped because the tooltip is rich text.
    const QString html = QStringLiteral("<div style='max-width:%1px'><b>%2</b><br>%3</div>")
                             .arg(maxWidth)
                             .arg(caption.toHtmlEscaped(), hint.toHtmlEscaped());
    QToolTip::showText(main->mapToGlobal(QPoint(x, y)), html, main, QRect(), seconds * 1000);
}

QString LangSentCevir(const QString &sentence, const QString &langCode)
{
    if (sentence.isEmpty() || langCode.isEmpty() || !FSDM)
        return sentence;
    // A database error counts as no translation, so the sentence itself comes back. Other
    // exceptions pass through.
    try {
        auto q = SQLAc(QStringLiteral("SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\nINNER JOIN LANGSENTD D ON "
                                      "T.LANGSENTID = D.LANGSENTID\nWHERE D.LANGCODE = ") +
                           TirnakEkle(langCode) + QStringLiteral(" AND T.LANGSENT = ") + TirnakEkle(sentence),
                       FSDM->DBSetup);
        if (!q->IsEmpty())
            return q->FieldByName(QStringLiteral("TRANSLATION")).AsString();
    } catch (const EDatabaseError &) {
    }
    return sentence;
}

// Makes the plain form used for comparing texts: "&Şifre Değiştir" becomes "SIFRE DEGISTIR".
QString TurkceKarakterTemizle(const QString &text)
{
    // The two strings are matched by position, so a letter added to one needs its partner at the
    // same place in the other.
    static const QString from = QStringLiteral("çÇşŞıİğĞüÜöÖ");
    static const QString to = QStringLiteral("cCsSiIgGuUoO");
    QString s = text.trimmed();
    for (QChar &c : s) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
    }
    s.remove(QLatin1Char('&'));
    // Only a to z are raised, by their code and thus whatever the language of the system. It comes
    // after the table, so "ı" has become "i" and ends as "I".
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

bool DegistirSor(const QString &caption, const QString &prompt, QString &value, bool &replaceAll)
{
    QDialog dlg(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    dlg.setWindowTitle(caption);
    const QFontMetrics fm(dlg.font());
    const int avgWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    // Sizes follow the dialog font. An average letter 8 pixels wide gives du = 2, hence a dialog
    // 360 pixels wide; qMax keeps tiny fonts from giving zero.
    const int du = qMax(1, avgWidth / 4);     // horizontal dialog unit
    const int dv = qMax(1, fm.height() / 8);  // vertical dialog unit
    auto *label = new QLabel(prompt, &dlg);
    label->setWordWrap(true);
    // The height depends on how the prompt wraps at this width. Each control below is placed from
    // the bottom edge of the one before, so the order of these calls matters.
    label->setGeometry(8 * du, 8 * dv, 164 * du, label->heightForWidth(164 * du));
    auto *edit = new QLineEdit(value, &dlg);
    edit->setObjectName(QStringLiteral("Edit"));
    // A longer starting value is cut to 255 characters here.
    edit->setMaxLength(255);
    edit->setGeometry(8 * du, label->geometry().bottom() + 5, 164 * du, edit->sizeHint().height());
    edit->selectAll();
    auto *check = new QCheckBox(QStringLiteral("Tüm aynı kelimeleri değiştir."), &dlg);
    check->setObjectName(QStringLiteral("ReplaceAll"));
    check->setGeometry(8 * du, edit->geometry().bottom() + 5, 164 * du, check->sizeHint().height());
    auto *ok = new QPushButton(QStringLiteral("Tamam"), &dlg);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(38 * du, check->geometry().bottom() + 15, 50 * du, 14 * dv);
    auto *cancel = new QPushButton(QStringLiteral("İptal"), &dlg);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(92 * du, check->geometry().bottom() + 15, 50 * du, 14 * dv);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    dlg.setFixedSize(180 * du, ok->geometry().bottom() + 13);
    // On cancel, value and replaceAll stay as the caller passed them.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    replaceAll = check->isChecked();
    return true;
}

bool OzellikVarmi(const QObject *component, const char *propName)
{
    // Finds properties declared by the class or its bases, but not those added at run time with
    // setProperty. A null component gives false.
    return component && component->metaObject()->indexOfProperty(propName) >= 0;
}

QString SistemDiliAdiGetir()
{
    return QLocale::languageToString(QLocale::system().language()).left(50);
}
