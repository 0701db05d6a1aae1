/*
 * Shows the program's windows and measures whether their texts fit, and whether the windows around
 * the login each keep to one language. misfits() compares the size of each text, in the widget's
 * own font, with the room the style leaves for it, while languagesOf() sorts a window's texts by
 * letters and word lists. Both return descriptions instead of failing, so a test gathers the
 * problems of many windows and reports them together at its end. Windows must be shown and their
 * events processed before measuring, and modal ones are measured inside an answer queued
 * beforehand.
 */
#include "MigrationFixture.h"

#include "formdlg/ConfirmMsgForm.h"
#include "documents/TFStdBelge.h"
#include "formdlg/TFSifreGir.h"
#include "help/TFHelp.h"
#include "formml/ModalCalistir.h"
#include "login/TFDYSec.h"
#include "login/TFLogin2.h"
#include "login/TFSifreD.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sirket/TFSIRKETLER.h"
#include "setup/TableDefinitions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The order matters: the pairs are parked as \x01 before single marks are removed. "R&&D &Ok"
// becomes "R\x01D &Ok", then "R\x01D Ok", and ends as "R&D Ok".
QString shownText(QString text)
{
    // A single '&' marks the mnemonic and is not drawn; "&&" draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The rectangle the widget's style gives its text.
QRect textArea(QWidget *w)
{
    // The option is filled by hand because the button's own initStyleOption() is protected. Text,
    // icon and icon size are copied since initFrom() takes only the general widget state.
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
    // The contents rectangle leaves out the indicator, so a check box has less room for its text
    // than its full width.
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->text();
        return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    }
    if (auto *r = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(r);
        o.text = r->text();
        return r->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, r);
    }
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->contentsRect();
    // Other widgets get an empty rectangle; misfits() skips them before asking.
    return {};
}

// What does not fit in one form: texts wider or taller than the room their widget gives
// them (measured with the font each is drawn with), and labels whose text runs into a
// sibling control.
QStringList misfits(QWidget *form, const QString &where)
{
    QStringList out;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // isVisibleTo() leaves out controls on tab pages that are not current, which is why the
        // tests select each page in turn and measure again.
        if (!w->isVisibleTo(form) || w->width() <= 0)
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Rich text would be measured with its markup as if that were drawn, and a pixmap
            // label draws no text.
            if (l->textFormat() == Qt::RichText || !l->pixmap().isNull())
                continue;
            text = l->text();
        } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            text = static_cast<QAbstractButton *>(w)->text();
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        const QFontMetrics fm(w->font());
        const QRect room = textArea(w);
        // A label that wraps its words has the room's width to wrap in.
        const auto *wrapping = qobject_cast<QLabel *>(w);
        const bool wraps = wrapping && wrapping->wordWrap();
        // The 10000 pixel width keeps an unwrapped text from being limited, so its true width
        // comes back. A wrapping label is held to its room's width, so too much text shows up as
        // too much height.
        const QRect need = fm.boundingRect(QRect(0, 0, wraps ? room.width() : 10000, 10000),
                                           Qt::TextShowMnemonic | (wraps ? Qt::TextWordWrap : 0), shownText(text));
        // Where the text is drawn: centred on a button, as aligned on a label. An ancestor
        // may cut a widget off: a label's text and a whole button must show.
        const Qt::Alignment align =
            qobject_cast<QLabel *>(w) ? static_cast<QLabel *>(w)->alignment() : Qt::Alignment(Qt::AlignCenter);
        // A 40x12 text centred in a 100x20 room at (0,0) is drawn at (30,4): half the room less
        // half the text in each direction.
        const QRect drawn = QStyle::alignedRect(w->layoutDirection(), align, need.size(), room);
        // pixelSize() is -1 for a font set in points, and the point size is printed then.
        const QString name = where + QLatin1Char('/') + w->objectName() + QStringLiteral(" \"") + shownText(text) +
                             QStringLiteral("\" (") + w->font().family() + QLatin1Char(' ') +
                             QString::number(w->font().pixelSize() > 0 ? w->font().pixelSize() : w->font().pointSize()) +
                             QLatin1Char(')');
        // Clipping is looked at only when the size fits, so one text is not reported for both.
        // visibleRegion() is empty for a widget that is not on screen, so the form has to be shown
        // first.
        if (need.width() > room.width() || need.height() > room.height())
            out << name + QStringLiteral(": needs %1x%2, has %3x%4")
                              .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
        else if (!w->visibleRegion().boundingRect().contains(qobject_cast<QLabel *>(w) ? drawn : w->rect()))
            out << name + QStringLiteral(": cut off by ") + w->parentWidget()->objectName();
        // The drawn rectangle is in the label's coordinates and a sibling's geometry in the
        // parent's, hence the mapping. Only the text itself counts: a label whose empty end lies
        // under an edit box is accepted. Other labels are not counted as obstacles.
        if (qobject_cast<QLabel *>(w) && w->parentWidget()) {
            const QRect onParent(w->mapTo(w->parentWidget(), drawn.topLeft()), drawn.size());
            for (QWidget *sibling : w->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (sibling != w && sibling->isVisibleTo(form) && !qobject_cast<QLabel *>(sibling) &&
                    sibling->geometry().intersects(onParent))
                    out << name + QStringLiteral(": runs into ") + sibling->objectName();
        }
    }
    return out;
}

// The languages a form's texts are written in: Turkish where a text has a letter only
// Turkish has or a Turkish word, English where it has an English word. Product names
// ("MS SQL Server", "SQLite") and the program's own name belong to neither.
QStringList languagesOf(QWidget *form, const QString &where)
{
    static const QStringList english = {
        QStringLiteral("Select"), QStringLiteral("Cancel"), QStringLiteral("Password"), QStringLiteral("User"),
        QStringLiteral("Lang"), QStringLiteral("Help"), QStringLiteral("Close"), QStringLiteral("Name"),
        QStringLiteral("Create"), QStringLiteral("Show"), QStringLiteral("Database"), QStringLiteral("Files"),
        QStringLiteral("Params"), QStringLiteral("Operations"), QStringLiteral("Manual"), QStringLiteral("Notes"),
        QStringLiteral("Company"), QStringLiteral("Definitions"), QStringLiteral("Please"), QStringLiteral("Enter"),
        QStringLiteral("System"), QStringLiteral("Hotel"), QStringLiteral("Product"), QStringLiteral("Ok"),
        QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Save"), QStringLiteral("Writable"),
        QStringLiteral("New")};
    // Words without a specially Turkish letter, which the letter test further down would miss.
    // Both lists are compared with whole words and with case, so "Silver" does not count as "Sil".
    static const QStringList turkish = {QStringLiteral("Otel"), QStringLiteral("Dil"), QStringLiteral("Tamam"),
                                        QStringLiteral("Kaydet"), QStringLiteral("Kapat"), QStringLiteral("Kodu"),
                                        QStringLiteral("Evet"), QStringLiteral("Sil"), QStringLiteral("Ekle")};
    QStringList texts{form->windowTitle()};
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // A control its design keeps outside the window (the dialog base's help button) is
        // not seen.
        if (!w->isVisibleTo(form) || (w->parentWidget() && !w->geometry().intersects(w->parentWidget()->rect())))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        // Actions are collected from visible widgets only, and from the children of the form, not
        // from the form itself.
        for (QAction *a : w->actions())
            texts << a->text();
    }
    QStringList found;
    for (QString text : texts) {
        text.remove(QLatin1Char('&'));
        // The longer name comes before the one it contains: removing "SQL Server" first would
        // leave a stray "MS" behind.
        for (const QString &name : {QApplication::applicationDisplayName(), QStringLiteral("MS SQL Server"),
                                    QStringLiteral("SQL Server"), QStringLiteral("SQLite")})
            if (!name.isEmpty())
                text.remove(name);
        // Without the Unicode option \w matches ASCII only, so a Turkish letter splits a word:
        // "Şifre" yields "ifre". That text is still counted as Turkish through its letter.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
        const bool tr = text.contains(QRegularExpression(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"))) ||
                        std::any_of(words.begin(), words.end(), [](const QString &w) { return turkish.contains(w); });
        // Tested apart from Turkish, so a single text such as "Kaydet / Save" lands in both groups
        // and is enough to report the window.
        const bool en = std::any_of(words.begin(), words.end(), [](const QString &w) { return english.contains(w); });
        if (tr)
            found << QStringLiteral("Turkish \"") + text + QLatin1Char('"');
        if (en)
            found << QStringLiteral("English \"") + text + QLatin1Char('"');
    }
    // A window is reported only when both groups have a text. One that is wholly Turkish, wholly
    // English or unrecognised gives an empty list, so this does not check which language was meant
    // to appear.
    const bool both = !found.filter(QRegularExpression(QStringLiteral("^Turkish"))).isEmpty() &&
                      !found.filter(QRegularExpression(QStringLiteral("^English"))).isEmpty();
    return both ? QStringList{where + QStringLiteral(" speaks two languages: ") + found.join(QStringLiteral(", "))}
                : QStringList();
}

// The language name, the foreign interface switch and the queued answers outlive a test, so they
// are put back here before the base class takes its own set-up down.
class TextFit : public MigrationFixture {
protected:
    void TearDown() override
    {
        SistemDiliAdiniAyarla({});
        YabanciArayuz = false;
        BekleyenModalCevaplariniTemizle();
        MigrationFixture::TearDown();
    }
};

} // namespace

// Every form of the program, as it is shown: each label's, button's and check box's text
// fits the room its widget gives it, with the font it is drawn with.
TEST_F(TextFit, EveryTextOfEveryFormFitsItsControl)
{
    TablolariTanimdanYarat(program.db(), StandartTablolar());
    QStringList problems;
    // Processing the events after show() lets layout and painting settle, so that sizes and
    // visible regions are final when measured.
    const auto check = [&](QWidget *form, const QString &where) {
        form->show();
        QApplication::processEvents();
        problems << misfits(form, where);
    };

    {
        auto *login = new TFLogin2;
        login->Hazirla();
        check(login, QStringLiteral("login"));
        // Leaving the user code box with a code in it brings up the company part of the dialog, so
        // the same window is measured a second time in that state.
        login->EUserKodu->setText(QStringLiteral("S"));
        login->EUserKoduExit();
        check(login, QStringLiteral("login with company"));
        FormuSerbestBirak(login);
    }
    {
        auto *choice = new TFDYSec;
        choice->Hazirla();
        for (int page = 0; page < 2; ++page) {
            choice->PC->setCurrentIndex(page);
            check(choice, QStringLiteral("database choice page %1").arg(page));
        }
        FormuSerbestBirak(choice);
    }
    // Each lambda has its own type, so both are wrapped in the same std::function to share one
    // list. The class name then tells the two dialogs apart in the report.
    for (const std::function<TFormML *()> &make :
         {std::function<TFormML *()>([] { return new TFSifreD; }), std::function<TFormML *()>([] { return new TFSifreGir; })}) {
        TFormML *f = make();
        f->Hazirla();
        check(f, f->metaObject()->className());
        FormuSerbestBirak(f);
    }

    show();
    // A fixed size keeps the result from depending on the size the window happens to open with.
    form->resize(1405, 645);
    for (int page = 0; page < form->PC->count(); ++page) {
        form->PC->setCurrentIndex(page);
        check(form.get(), QStringLiteral("main form page %1").arg(page));
    }

    for (const QString &text : {QStringLiteral("Lütfen 0 - 300 arasında bir değer giriniz."),
                                QStringLiteral("Hata:\nWeb sürümüne istek gönderilemedi.\nZaman aşımı: 999000 ms içinde "
                                               "cevap alınamadı.")}) {
        // Goster() blocks while its box is open, so the measuring is queued first and runs inside
        // it. The box is already on screen, so misfits() is called directly instead of through
        // check().
        SonrakiModaliCevapla([&](QDialog &box) {
            auto *b = static_cast<TFConfirmMsgForm &>(box).BtnPost;
            // Line breaks plus one: the second text has two breaks and is reported as "message box
            // of 3 lines".
            problems << misfits(&box, QStringLiteral("message box of %1 lines").arg(text.count(QLatin1Char('\n')) + 1));
            // Closing the box is what lets Goster() return and the loop go on to the next text.
            box.reject();
        });
        Mesaj m;
        m.tur = MesajTuru::Hata;
        m.metin = m.orijinal = text;
        TFConfirmMsgForm::Goster(m);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The windows around the login road, as a person meets them on a Turkish machine and on
// another one: each text fits its control, and each window speaks one language.
TEST_F(TextFit, TheLoginRoadsWindowsFitAndSpeakOneLanguage)
{
    TablolariTanimdanYarat(program.db(), StandartTablolar());
    TablolariTanimdanYarat(*program.fsdm().DBSetup, KurulumTablolari());
    const bool rights = YetkiKontroluAktif;
    YetkiKontroluAktif = false;
    QStringList problems;
    // Unlike the check of the test above, this one also looks at the language, so one window can
    // add entries of both kinds.
    const auto check = [&](QWidget *form, const QString &where) {
        form->show();
        QApplication::processEvents();
        problems << misfits(form, where) << languagesOf(form, where);
    };
    // The machine's language is set before the dialogs are built, and both are built anew for each
    // language, so no text is carried over from the first round.
    for (const QString &machine : {QStringLiteral("Turkish"), QStringLiteral("English")}) {
        SistemDiliAdiniAyarla(machine);
        {
            auto *login = new TFLogin2;
            login->Hazirla();
            login->EUserKodu->setText(QStringLiteral("S"));
            login->EUserKoduExit();
            check(login, machine + QStringLiteral(" login with its company box"));
            FormuSerbestBirak(login);
        }
        {
            auto *choice = new TFDYSec;
            choice->Hazirla();
            for (int page = 0; page < 2; ++page) {
                choice->PC->setCurrentIndex(page);
                check(choice, machine + QStringLiteral(" database choice page %1").arg(page));
            }
            FormuSerbestBirak(choice);
        }
    }
    // The windows from here on are checked once, with the language name cleared again.
    SistemDiliAdiniAyarla({});

    QString passwordCaption;
    // The caption is copied out because the box is gone once SistemSifresiSor() returns. If no box
    // opened, the caption would stay empty and the comparison below would fail too.
    SonrakiModaliCevapla([&](QDialog &box) {
        check(&box, QStringLiteral("system password"));
        passwordCaption = box.windowTitle();
        box.reject();
    });
    SistemSifresiSor();
    EXPECT_EQ(passwordCaption, QStringLiteral("Sistem Şifresini Giriniz"));

    SonrakiModaliCevapla([&](QDialog &box) {
        check(&box, QStringLiteral("question"));
        box.reject();
    });
    // The file name in the question is a long piece without a space to break at, which makes it a
    // good trial for the box's width.
    ConfirmMsgSink().question(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : HOTEL.sqlite"));

    // A QPointer turns null when its form is deleted, so the assertion below stops the test before
    // a missing form is used.
    QPointer<TFSIRKETLER> list;
    FormAc(list, 0, {}, false, nullptr);
    ASSERT_TRUE(list);
    check(list, QStringLiteral("company list"));
    list->ABelgelerExecute();
    // The action hands back no pointer, so the window it opened is looked up by its form name.
    QWidget *documents = UygulamaFormuBul(QStringLiteral("FStdBelge"));
    ASSERT_TRUE(documents);
    check(documents, QStringLiteral("documents of a record"));
    documents->close();
    // The switch is set before Goster(), and the help window is closed after each round so that
    // the next call starts without an open one.
    for (const bool foreign : {false, true}) {
        YabanciArayuz = foreign;
        TFHelp *help = TFHelp::Goster(QStringLiteral("FSIRKETLER"));
        check(help, foreign ? QStringLiteral("help with a foreign interface") : QStringLiteral("help"));
        help->close();
    }
    YabanciArayuz = false;
    list->close();
    YetkiKontroluAktif = rights;
    // Carries out deletions still waiting from deleteLater() while the fixture's program is alive,
    // since no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
