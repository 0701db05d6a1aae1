#include "MigrationFixture.h"

#include "formdlg/ConfirmMsgForm.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "login/TFDYSec.h"
#include "login/TFLogin2.h"
#include "login/TFSifreD.h"
#include "messages/MessageSink.h"
#include "sdm/CompanyDatabase.h"
#include "setup/TableDefinitions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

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
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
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
    return {};
}

// What does not fit in one form: texts wider or taller than the room their widget gives
// them (measured with the font each is drawn with), and labels whose text runs into a
// sibling control.
QStringList misfits(QWidget *form, const QString &where)
{
    QStringList out;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form) || w->width() <= 0)
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) {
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
        const QRect need = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextShowMnemonic, shownText(text));
        // Where the text is drawn: centred on a button, as aligned on a label. An ancestor
        // may cut a widget off: a label's text and a whole button must show.
        const Qt::Alignment align =
            qobject_cast<QLabel *>(w) ? static_cast<QLabel *>(w)->alignment() : Qt::Alignment(Qt::AlignCenter);
        const QRect drawn = QStyle::alignedRect(w->layoutDirection(), align, need.size(), room);
        const QString name = where + QLatin1Char('/') + w->objectName() + QStringLiteral(" \"") + shownText(text) +
                             QStringLiteral("\" (") + w->font().family() + QLatin1Char(' ') +
                             QString::number(w->font().pixelSize() > 0 ? w->font().pixelSize() : w->font().pointSize()) +
                             QLatin1Char(')');
        if (need.width() > room.width() || need.height() > room.height())
            out << name + QStringLiteral(": needs %1x%2, has %3x%4")
                              .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
        else if (!w->visibleRegion().boundingRect().contains(qobject_cast<QLabel *>(w) ? drawn : w->rect()))
            out << name + QStringLiteral(": cut off by ") + w->parentWidget()->objectName();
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

class TextFit : public MigrationFixture {};

} // namespace

// Every form of the program, as it is shown: each label's, button's and check box's text
// fits the room its widget gives it, with the font it is drawn with.
TEST_F(TextFit, EveryTextOfEveryFormFitsItsControl)
{
    TablolariTanimdanYarat(program.db(), StandartTablolar());
    QStringList problems;
    const auto check = [&](QWidget *form, const QString &where) {
        form->show();
        QApplication::processEvents();
        problems << misfits(form, where);
    };

    {
        auto *login = new TFLogin2;
        login->Hazirla();
        check(login, QStringLiteral("login"));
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
    for (const std::function<TFormML *()> &make :
         {std::function<TFormML *()>([] { return new TFSifreD; }), std::function<TFormML *()>([] { return new TFSifreGir; })}) {
        TFormML *f = make();
        f->Hazirla();
        check(f, f->metaObject()->className());
        FormuSerbestBirak(f);
    }

    show();
    form->resize(1405, 645);
    for (int page = 0; page < form->PC->count(); ++page) {
        form->PC->setCurrentIndex(page);
        check(form.get(), QStringLiteral("main form page %1").arg(page));
    }

    for (const QString &text : {QStringLiteral("Lütfen 0 - 300 arasında bir değer giriniz."),
                                QStringLiteral("Hata:\nWeb sürümüne istek gönderilemedi.\nZaman aşımı: 999000 ms içinde "
                                               "cevap alınamadı.")}) {
        SonrakiModaliCevapla([&](QDialog &box) {
            auto *b = static_cast<TFConfirmMsgForm &>(box).BtnPost;
            problems << misfits(&box, QStringLiteral("message box of %1 lines").arg(text.count(QLatin1Char('\n')) + 1));
            box.reject();
        });
        Mesaj m;
        m.tur = MesajTuru::Hata;
        m.metin = m.orijinal = text;
        TFConfirmMsgForm::Goster(m);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
