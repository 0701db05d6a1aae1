/*
 * Chooses a skin for the logged-in user and applies it to the application. GorunumuAyarla fills
 * dxSkinC from the settings, TemayiUygula turns it into a Qt style and the "corvanaSkin" property,
 * and the main window's skin box is brought in line at the end.
 */
#include "sdm/Skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

QStringList TemaAdlari()
{
    return {QStringLiteral("Black"),          QStringLiteral("Blue"),       QStringLiteral("Caramel"),
            QStringLiteral("Coffee"),         QStringLiteral("Lilian"),     QStringLiteral("LiquidSky"),
            QStringLiteral("MoneyTwins"),     QStringLiteral("Office2007Blue"), QStringLiteral("Office2010Blue"),
            QStringLiteral("Office2010Silver"), QStringLiteral("Xmas2008Blue")};
}

QString GununTemasi(const QDate &day)
{
    static const QStringList daily = {QStringLiteral("Caramel"), QStringLiteral("Lilian"),
                                      QStringLiteral("Office2010Blue"), QStringLiteral("MoneyTwins"),
                                      QStringLiteral("Xmas2008Blue")};
    const qint64 serial = QDate(1899, 12, 30).daysTo(day);
    // The added 5 keeps the index in 0 to 4 for days before the start date too. 2 January 1900 has
    // serial 3 and gives "MoneyTwins"; 29 December 1899 has serial -1, which becomes 4 and gives
    // "Xmas2008Blue".
    return daily[int(((serial % 5) + 5) % 5)];
}

void TemayiUygula(const TemaDenetleyicisi &controller)
{
    // Remembered at the first call, before this function has changed the style; read later, it
    // could name Fusion and the way back would be lost.
    static const QString nativeStyle = QApplication::style() ? QApplication::style()->name() : QString();
    const QString wanted = controller.NativeStyle || !controller.UseSkins ? nativeStyle : QStringLiteral("Fusion");
    if (!wanted.isEmpty() && QApplication::style() && QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(wanted));
    qApp->setProperty("corvanaSkin", controller.NativeStyle ? QString() : controller.SkinName);
}

#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QComboBox>
#include <QMainWindow>

namespace {

QComboBox *skinMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w))
            if (auto *combo = main->findChild<QComboBox *>(QStringLiteral("mnuSkins")))
                return combo;
    return nullptr;
}

} // namespace

void TFSDM::GorunumuAyarla()
{
    // A right-to-left layout takes the native style and returns before any stored skin is read or
    // the skin box is filled.
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        dxSkinC.NativeStyle = true;
        dxSkinC.UseSkins = false;
        TemayiUygula(dxSkinC);
        return;
    }
    dxSkinC.NativeStyle = false;
    dxSkinC.UseSkins = true;
    QComboBox *menu = skinMenu();
    if (menu && menu->count() == 0)
        menu->addItems(TemaAdlari());

    const QString d = ParamGetir(QStringLiteral("Gorunum"), QStringLiteral("Varsayilan Tema"), QString());
    // The user's own skin comes first, then the common default, then the controller's current
    // name. ParamGetir stores the default it is given, so this read also creates the user's row
    // when it is missing.
    const QString skin =
        ParamGetir(QStringLiteral("Gorunum"), User + QStringLiteral(" Tema"), d.isEmpty() ? dxSkinC.SkinName : d);
    if (skin.isEmpty()) {
        dxSkinC.SkinName = GununTemasi(QDate::currentDate());
    } else if (skin == QLatin1String("Native")) {
        dxSkinC.NativeStyle = true;
        dxSkinC.UseSkins = false;
    } else {
        dxSkinC.SkinName = skin;
    }
    LCF.SkinName = dxSkinC.SkinName;
    LCF.NativeStyle = dxSkinC.NativeStyle;
    TemayiUygula(dxSkinC);
    // Comes after the box has been filled above, because the name must be among its items to be
    // selected.
    if (menu)
        menu->setCurrentText(dxSkinC.SkinName);
}
