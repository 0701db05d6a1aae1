/*
 * Saves one window's state and geometry by trying an update first and inserting a row only when no
 * row was changed.
 */
#include "sdm/FormBoyutlari.h"

#include "db/TCorvanaDB.h"
#include "sdm/TFSDM.h"

#include <QWidget>

void FormBoyutlariniKaydet(const QWidget *form)
{
    TCorvanaDB &db = mainConnection();
    QString className = QString::fromLatin1(form->metaObject()->className());
    // Drops a namespace: "Ns::TForm" becomes "TForm". Without a colon lastIndexOf gives -1, and
    // mid(0) keeps the whole name.
    className = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
    const int state = form->isMinimized() ? 1 : form->isMaximized() ? 2 : 0;
    // The values move() and resize() take: the window's position and its client size.
    const QVariantList sizes{state, form->width(), form->height(), form->x(), form->y()};
    const int updated = db.ExecuteCommand(
        QStringLiteral("UPDATE FORMLAR SET WSTATE = ?, WIDTH = ?, HEIGHT = ?, FLEFT = ?, FTOP = ? "
                       "WHERE UPPER(FORMADI) = UPPER(?)"),
        sizes + QVariantList{className});
    // The class name is bound last in the update but first here, following the order of the
    // placeholders.
    if (updated == 0)
        db.ExecuteCommand(
            QStringLiteral("INSERT INTO FORMLAR (FORMADI, WSTATE, WIDTH, HEIGHT, FLEFT, FTOP) VALUES (?, ?, ?, ?, ?, ?)"),
            QVariantList{className} + sizes);
}
