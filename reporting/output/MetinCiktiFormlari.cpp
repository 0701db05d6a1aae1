/*
 * Makes the text output forms available to the rest of the program. One call registers the form
 * classes and fills two hooks: one shows given lines in a modal report window, the other settles
 * on a raw printer by name or by dialog.
 */
#include "output/MetinCiktiFormlari.h"

#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "output/TFCikti.h"
#include "output/TFDosCikti.h"
#include "output/TFLCTuru.h"
#include "output/TFPrnSetup.h"
#include "output/TPrnComboBox.h"
#include "sdm/FormKancalari.h"

#include <memory>

namespace {

// The entry of the printer box for the printer asked for: the one of that name, else the
// last one whose name holds it; -1 when none does.
int istenenYazici(const TPrnComboBox &box, const QString &printer)
{
    const int exact = box.findText(printer, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        return exact;
    for (int i = box.count() - 1; i >= 0; --i)
        if (box.itemText(i).contains(printer))
            return i;
    return -1;
}

} // namespace

void MetinCiktiFormlariniKur()
{
    FormSinifiKaydet<TFCikti>();
    FormSinifiKaydet<TFDosCikti>();
    FormSinifiKaydet<TFPrnSetup>();
    FormSinifiKaydet<TFLCTuru>();

    FormKancalari &hooks = formKancalari();
    hooks.metinCiktisi = [](const QString &caption, const QStringList &lines) {
        std::unique_ptr<TFCikti, FormSilici> form(new TFCikti);
        form->setWindowTitle(caption);
        form->SatirlariKoy(lines);
        form->Hazirla();
        form->ShowModal();
    };
    // `printer` is both input and result. A name that matches an entry is replaced by the entry's
    // full text without showing the dialog; an empty or unmatched name opens it, and cancelling
    // returns false with `printer` unchanged.
    hooks.dosYazicisi = [](QString &printer) {
        std::unique_ptr<TFDosCikti, FormSilici> form(new TFDosCikti);
        form->Hazirla();
        if (!printer.isEmpty()) {
            const int at = istenenYazici(*form->PCB, printer);
            if (at >= 0) {
                printer = form->PCB->itemText(at);
                return true;
            }
        }
        if (form->ShowModal() != mrOk)
            return false;
        printer = form->PCB->currentText();
        return true;
    };
}
