/*
 * Asks for a password in a modal dialog and reports whether the action may go on. Both prompts
 * check the entry with SifreEslesiyor and share one refusal message.
 */
#include "opener/SifreSor.h"

#include "formdlg/TFSifreGir.h"
#include "opener/IslemSifreleri.h"
#include "sdm/Messages.h"

#include <memory>

namespace {

const QString &refusal()
{
    static const QString s = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");
    return s;
}

} // namespace

bool SifreSor(const QString &key, const QString &def)
{
    auto dialog = std::make_unique<TFSifreGir>();
    dialog->setWindowTitle(MetniCevir(key) + MetniCevir(QStringLiteral(" Giriniz")));
    // Read before the dialog is shown, so that an empty value returns without a prompt. A given
    // default makes a missing setting non-empty, and the prompt then appears.
    const QString stored = IslemSifresiOku(key, def);
    if (stored.isEmpty())
        return true;
    dialog->Modal = true;
    dialog->ShowModal();
    if (dialog->SifreGirildi && SifreEslesiyor(stored, dialog->Sifre))
        return true;
    MesajVer(refusal());
    return false;
}

bool SistemSifresiSor()
{
    auto dialog = std::make_unique<TFSifreGir>();
    // In the language of the dialog's other texts.
    dialog->setWindowTitle(MetniCevir(QStringLiteral("Sistem Şifresini Giriniz")));
    dialog->Modal = true;
    dialog->ShowModal();
    // The setting is read only when SifreGirildi is set.
    if (dialog->SifreGirildi &&
        SifreEslesiyor(IslemSifresiOku(QStringLiteral("Sistem Şifresi"), QString()), dialog->Sifre))
        return true;
    MesajVer(refusal());
    return false;
}
