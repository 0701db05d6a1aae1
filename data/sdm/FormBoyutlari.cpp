#include "sdm/FormBoyutlari.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/TFSDM.h"

#include <QWidget>

void FormBoyutlariniKaydet(const QWidget *form)
{
    if (!FSDM)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmamış."));
    const QString className = QString::fromLatin1(form->metaObject()->className());
    const int state = form->isMinimized() ? 1 : form->isMaximized() ? 2 : 0;
    const QRect g = form->frameGeometry();
    const QVariantList sizes{state, g.width(), g.height(), g.x(), g.y()};
    const int updated = FSDM->DB->ExecuteCommand(
        QStringLiteral("UPDATE FORMLAR SET WSTATE = ?, WIDTH = ?, HEIGHT = ?, FLEFT = ?, FTOP = ? "
                       "WHERE UPPER(FORMADI) = UPPER(?)"),
        sizes + QVariantList{className});
    if (updated == 0)
        FSDM->DB->ExecuteCommand(
            QStringLiteral("INSERT INTO FORMLAR (FORMADI, WSTATE, WIDTH, HEIGHT, FLEFT, FTOP) VALUES (?, ?, ?, ?, ?, ?)"),
            QVariantList{className} + sizes);
}
