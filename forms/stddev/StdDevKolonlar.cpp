// The generic list form's stored column layouts, the deletion of its stored design, its
// size button and its resize rule.
#include "stddev/TFStdDev.h"

#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "ini/IniFile.h"
#include "messages/MessageSink.h"
#include "opener/FormSekmeleri.h"
#include "opener/SifreSor.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

namespace {

// The look of the columns of lookup and of calculated fields.
const QColor kAramaAlaniRengi(255, 255, 225);
const QColor kHesaplananAlanRengi(230, 238, 250);

// Runs one step of the design deletion; its failure was shown by the step itself.
template <typename Step>
void adim(Step step)
{
    try {
        step();
    } catch (const SilentAbort &) {
    }
}

} // namespace

// The views with their layouts, in the order they are stored (DBG, DBD, RDBD).
QList<DataGrid *> TFStdDev::kolonGorunumleri() const
{
    QList<DataGrid *> views;
    for (DataGrid *view : {DBG, DBD.data(), RDBD.data()})
        if (view)
            views << view;
    return views;
}

void TFStdDev::AlanlariOku()
{
    // The stored layouts of all the views are in one file: it is read once.
    std::optional<IniFile> layouts;
    if (QFileInfo::exists(TnmFile2))
        layouts.emplace(TnmFile2);
    for (DataGrid *view : {DBG, RDBD.data(), DBD.data()}) {
        if (!view || !view->dataSource() || !view->dataSet())
            continue;
        DataSet *d = view->dataSet();
        if (view->columnCount() == 0) {
            bool opened = false;
            if (view == DBD && !d->Active()) {
                try {
                    d->Open();
                    opened = true;
                } catch (const std::exception &) {
                    // The detail's columns come when it opens.
                }
            }
            view->createColumnsForFields();
            if (opened)
                d->Close();
        }
        if (layouts) {
            try {
                view->restoreLayout(*layouts, view->objectName());
            } catch (const std::exception &) {
                // A layout that cannot be restored leaves the view as it is.
            }
        }
        for (int i = 0; i < view->columnCount(); ++i) {
            const int field = d->fieldIndex(view->column(i).fieldName);
            const TFieldKind kind = field >= 0 ? d->fieldDefs().at(field).fieldKind : TFieldKind::fkData;
            if (kind == TFieldKind::fkData)
                continue;
            GridColumn c = view->column(i);
            c.contentColour = kind == TFieldKind::fkLookup ? kAramaAlaniRengi : kHesaplananAlanRengi;
            view->setColumn(i, c);
        }
    }
}

void TFStdDev::ListeAlanlariniKaydet()
{
    if (ParamGetir(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0")) ==
            QLatin1String("1") &&
        !SistemSifresiSor())
        return;
    QDir().mkpath(QFileInfo(TnmFile2).absolutePath());
    IniFile ini(TnmFile2);
    for (DataGrid *view : kolonGorunumleri())
        view->storeLayout(ini, view->objectName());
    if (!ini.flush())
        HataVer(QStringLiteral("Kolon tasarımı kaydedilemedi: ") + QDir::toNativeSeparators(TnmFile2));

    QSaveFile captions(TnmFile2 + QStringLiteral(".ini"));
    if (captions.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&captions);
        for (int i = 0; i < DBG->columnCount(); ++i)
            if (DBG->column(i).visible)
                out << DBG->column(i).fieldName << QLatin1Char('=') << DBG->column(i).caption << QLatin1Char('\n');
        out.flush();
    }
    if (!captions.commit())
        HataVer(QStringLiteral("Kolon başlıkları kaydedilemedi: ") + QDir::toNativeSeparators(captions.fileName()) +
                QStringLiteral(" (") + captions.errorString() + QLatin1Char(')'));
}

void TFStdDev::AKolonTasSifirlaExecute()
{
    QFile::remove(TnmFile2);
    AlanlariOku();
}

void TFStdDev::AFormSilExecute()
{
    if (!OnayAl(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    const QString name = TirnakEkle(objectName().toUpper());
    adim([&] { QCalistir(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI=") + name); });
    adim([&] { QCalistir(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI=") + name); });
    adim([&] {
        if (OnayAl(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")) && QFile::exists(TnmFile2) &&
            !QFile::remove(TnmFile2))
            HataVer(QStringLiteral("Kolon tasarımı silinemedi: ") + QDir::toNativeSeparators(TnmFile2));
    });
    MesajVer(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

QString TFStdDev::FormBoyutuSQL(const QString &formName, int wstate, int width, int height)
{
    return QStringLiteral("UPDATE FORMLAR SET WSTATE=") + QString::number(wstate) + QStringLiteral(", WIDTH = ") +
           QString::number(width) + QStringLiteral(",HEIGHT = ") + QString::number(height) +
           QStringLiteral(" WHERE FORMADI=") + TirnakEkle(formName);
}

void TFStdDev::btnFormBoyutlariniKaydetClick()
{
    if (!OnayAl(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")))
        return;
    const int wstate = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    QCalistir(FormBoyutuSQL(objectName(), wstate, width(), height()));
}

// A list form smaller than 70 % of the main form grows to that, and is never higher than
// the main form less 110 pixels; it is placed at the main form's top left.
void TFStdDev::FormResize()
{
    if (m_boyutlaniyor || isMaximized())
        return;
    QWidget *ana = AnaForm();
    if (!ana || ana == this ||
        ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"),
                   QStringLiteral("1")) != QLatin1String("1"))
        return;
    m_boyutlaniyor = true;
    move(10, 100);
    int w = width();
    int h = height();
    const int enAzYukseklik = int(0.7 * ana->height());
    const int enAzGenislik = int(0.7 * ana->width());
    if (h < enAzYukseklik)
        h = enAzYukseklik;
    if (w < enAzGenislik)
        w = enAzGenislik;
    if (h > ana->height() - 110)
        h = ana->height() - 110;
    if (w != width() || h != height())
        resize(w, h);
    m_boyutlaniyor = false;
}

void TFStdDev::resizeEvent(QResizeEvent *event)
{
    TFormML::resizeEvent(event);
    FormResize();
}
