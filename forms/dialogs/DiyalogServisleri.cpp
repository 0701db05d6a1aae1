/*
 * Fills the hooks of formKancalari with functions that open dialogs, so that callers can ask the
 * user without knowing the forms. The hooks that show a form follow one path: build it with
 * olustur, fill in what the caller gave, show it modally, and copy the answer back only on mrOk.
 * DiyalogServisleriniKur has to run before those hooks are called.
 */
#include "dialogs/DiyalogServisleri.h"

#include "dialogs/TFBilgiSor.h"
#include "dialogs/TFLCSecim.h"
#include "dialogs/TFRakamGir.h"
#include "formml/ModalCalistir.h"
#include "opener/SifreSor.h"
#include "sdm/FormKancalari.h"
#include "sdm/Utilities.h"
#include "simple/TFMailForm.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

// Makes a form ready for use: Hazirla runs before the caller touches its controls, and the owning
// pointer hands the form to FormSilici when the hook returns.
template <class Form>
std::unique_ptr<Form, FormSilici> olustur()
{
    std::unique_ptr<Form, FormSilici> form(new Form);
    form->Hazirla();
    return form;
}

} // namespace

void DiyalogServisleriniKur()
{
    FormKancalari &hooks = formKancalari();
    hooks.cokluSecim = [](const QStringList &items, QList<bool> &checked) {
        auto form = olustur<TFLCSecim>();
        form->Doldur(items, checked);
        // Returning here on cancel leaves the caller's marks as they were; the other dialogs treat
        // their output in the same way.
        if (form->ShowModal() != mrOk)
            return false;
        checked = form->Isaretler();
        return true;
    };
    hooks.metinSor = [](const QString &heading, QString &answer) {
        auto form = olustur<TFBilgiSor>();
        form->GBBaslik->setTitle(heading);
        if (form->ShowModal() != mrOk)
            return false;
        answer = form->TEdit->text();
        return true;
    };
    hooks.rakamGir = [](QString &typed) {
        auto form = olustur<TFRakamGir>();
        if (form->ShowModal() != mrOk)
            return false;
        // Handed over as typed text; turning it into a number is left to the caller.
        typed = form->edtTutar->text();
        return true;
    };
    hooks.mailAlicilari = [](MailAlicilari &entries) {
        auto form = olustur<TFMailForm>();
        form->eKime->setText(entries.kime);
        form->eCC->setText(entries.cc);
        form->eKonu->setText(entries.konu);
        form->eIcerik->setPlainText(entries.icerik);
        if (form->ShowModal() != mrOk)
            return false;
        // The values are matched by position, so their order must follow the members of
        // MailAlicilari.
        entries = {form->eKime->text(), form->eCC->text(), form->eKonu->text(), form->eIcerik->toPlainText()};
        return true;
    };
    hooks.kayitDosyasi = [](const QString &folder, const QString &filter, const QString &suffix, QString &path) {
        QFileDialog dialog(nullptr, QString(), folder, DosyaFiltresi(filter));
        dialog.setObjectName(QStringLiteral("SD"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt adds this to a name typed without an extension: with the suffix txt, "rapor" comes
        // back as "rapor.txt".
        dialog.setDefaultSuffix(suffix);
        // Accepting is not enough: first below needs a list with at least one file.
        if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first();
        return true;
    };
    hooks.islemSifresi = [](const QString &key) { return SifreSor(key); };
}
