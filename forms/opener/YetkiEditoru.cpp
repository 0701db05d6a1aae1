/*
 * Opens the rights editor behind the system password, with the rights check switched off
 * meanwhile.
 */
#include "opener/YetkiEditoru.h"

#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/FormYetkileri.h"

#include <QPointer>
#include <QScopeGuard>

bool YetkiEditorunuAc(const QString &caption, const QString &filter)
{
    if (!SistemSifresiSor())
        return false;
    YetkiFormBasligi = caption;
    const FormSinifi *editor = FormSinifiBul(QStringLiteral("TFYetkiTDev"));
    if (!editor)
        return false;
    const bool rights = YetkiKontroluAktif;
    YetkiKontroluAktif = false;
    // Restores the flag on return and on an exception; FormAc is modal here, so it stays off until
    // the editor closes.
    const auto restore = qScopeGuard([rights] { YetkiKontroluAktif = rights; });
    QPointer<QWidget> f;
    FormAc(*editor, f, 0, filter, true, nullptr);
    return true;
}
