// Rows taken into the generic list form: lines copied from a spreadsheet (clipboard import)
// and record lines from a recordset XML file.
#include "stddev/TFStdDev.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "dbctrls/AlanMetinleri.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "stddev/PanoSatirlari.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScopeGuard>

#include <memory>

namespace {

const QString kStokAdi = QStringLiteral("Stok Adı");
const QString kStokKodu = QStringLiteral("Stok Kodu");

// The field a header names: by field name, by display label, by the caption of a column of
// the view (its field); -1 when none.
int basliginAlani(const DataSet &data, const DataGrid &view, const QString &header)
{
    const QString name = header.trimmed();
    if (name.isEmpty())
        return -1;
    const int byName = data.fieldIndex(name);
    if (byName >= 0)
        return byName;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const FieldDef &def = data.fieldDefs().at(i);
        if (!def.displayLabel.isEmpty() && def.displayLabel.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int c = 0; c < view.columnCount(); ++c)
        if (view.column(c).caption.compare(name, Qt::CaseInsensitive) == 0)
            return data.fieldIndex(view.column(c).fieldName);
    return -1;
}

// Fields the database or the dataset fills: an imported cell never goes there.
bool kendiDolan(const FieldDef &def)
{
    return def.fieldKind == TFieldKind::fkCalculated || def.dataType == TFieldType::ftAutoInc || def.autoValue ||
           def.readOnly;
}

// The field that holds a stock's STOKID: STOKID itself, or the key of a lookup over it.
QString stokAnahtari(const FieldDef &def)
{
    if (def.name.compare(QLatin1String("STOKID"), Qt::CaseInsensitive) == 0)
        return def.name;
    if (def.fieldKind == TFieldKind::fkLookup &&
        def.keyFields.trimmed().compare(QLatin1String("STOKID"), Qt::CaseInsensitive) == 0)
        return def.keyFields.trimmed();
    return {};
}

// A cell as the field's value, read as the user would type it; a text that is no value of
// the field's kind ends the import with the reason.
void hucreyiYaz(DataSet &data, int field, const QString &cell)
{
    const FieldDef &def = data.fieldDefs().at(field);
    if (kendiDolan(def))
        return;
    QVariant value;
    QString error;
    if (!MetniDegereCevir(def, cell, &value, &error))
        HataVer(def.displayLabel.isEmpty() ? error : def.displayLabel + QStringLiteral(": ") + error);
    data.Fields(field).setValue(value);
}

} // namespace

void TFStdDev::AExceldenOkuExecute()
{
    ExceldenOku();
}

void TFStdDev::ExceldenOku()
{
    if (!OnayAl(QStringLiteral("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ") + mnuFormCaption->text() +
                QStringLiteral(" ne  Kopyalacaktır ; Emin misiniz ?")))
        return;
    DataGrid *view = AktifSayfa() == 1 && RDBD && RDBD->dataSet() ? RDBD.data() : DBG;
    std::unique_ptr<DataSet> stok;
    if (TabloVarmi(QStringLiteral("STOK")))
        stok = SQLAc(QStringLiteral("SELECT * FROM STOK"));

    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        HataVer(QStringLiteral("Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya "
                               "kopyalayınız!"));
    const QStringList satirlar = PanoSatirlari(text);
    const bool basliklar = OnayAl(QStringLiteral("İlk satırda kolon başlıkları var mı?"));
    BekleFormuGoster(QStringLiteral("Excelden Veriler Okunuyor"));
    const auto kapat = qScopeGuard([] { BekleFormuKapat(); });

    DataSet *data = view->dataSet();
    if (!data)
        return;
    if (!data->Active())
        data->Open();

    // The headers and their fields, asked about once when some name no field.
    QStringList headers;
    QList<int> alanlar;
    if (basliklar) {
        headers = PanoHucreleri(satirlar.first());
        QString eksik;
        for (const QString &header : std::as_const(headers)) {
            alanlar << basliginAlani(*data, *view, header);
            if (alanlar.last() < 0)
                eksik += QStringLiteral(", [") + header + QLatin1Char(']');
        }
        if (!eksik.isEmpty() &&
            !OnayAl(QStringLiteral("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\r\r") +
                    eksik.mid(1)))
            HataVer(QStringLiteral("Kullanıcı İsteği İle İptal Edildi."));
    }

    for (int i = basliklar ? 1 : 0; i < satirlar.size(); ++i) {
        if (!satirlar.at(i).isEmpty()) {
            EylemleriGuncelle();
            if (AEkle->isEnabled()) {
                AEkleExecute();
                // The add was refused (a list for reading only): nothing more can come in.
                if (data->State() != TDataSetState::dsInsert)
                    break;
                const QStringList hucreler = PanoHucreleri(satirlar.at(i));
                if (basliklar) {
                    for (int b = 0; b < headers.size(); ++b) {
                        if (alanlar.at(b) < 0)
                            continue;
                        const QString cell = hucreler.value(b);
                        const QString anahtar = stokAnahtari(data->fieldDefs().at(alanlar.at(b)));
                        if (!anahtar.isEmpty() && (headers.at(b) == kStokAdi || headers.at(b) == kStokKodu)) {
                            if (stok && stok->Locate(headers.at(b) == kStokKodu ? QStringLiteral("KODU")
                                                                                 : QStringLiteral("ADI"),
                                                     cell))
                                data->FieldByName(anahtar).setValue(stok->FieldByName(QStringLiteral("STOKID")).Value());
                            continue;
                        }
                        hucreyiYaz(*data, alanlar.at(b), cell);
                    }
                } else {
                    int b = 0;
                    for (int c = 0; c < view->columnCount(); ++c) {
                        const GridColumn &column = view->column(c);
                        if (!column.visible)
                            continue;
                        const int field = data->fieldIndex(column.fieldName);
                        const QString cell = hucreler.value(b++);
                        if (field >= 0)
                            hucreyiYaz(*data, field, cell);
                    }
                }
                if (view == DBG)
                    AKaydetExecute();
                else
                    data->Post();
            }
        }
        BekleMesajiYaz(QStringLiteral("Excelden Satırlar Alınıyor ") + QString::number(i) + QLatin1Char('/') +
                       QString::number(satirlar.size()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TFStdDev::BBDosyadanOkuClick()
{
    DataSet *lines = tRec();
    if (!lines)
        return;
    QFileDialog dialog(this, QStringLiteral("Dosyayı Seçiniz"));
    dialog.setObjectName(QStringLiteral("FOD"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({QStringLiteral("XML (*.xml)"), QStringLiteral("* (*)")});
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportTable table;
    QString error;
    if (!readRecordsetXml(dialog.selectedFiles().first(), &table, &error))
        HataVer(error);
    if (!lines->Active())
        lines->Open();
    // Each row of the file becomes a new line; the lines keep their link to the record on
    // screen and the keys their new rows get.
    QStringList baglar;
    if (lines->MasterDataSet())
        baglar = lines->Parameters.keys();
    QList<int> alanlar;
    for (const ExportColumn &column : std::as_const(table.columns)) {
        const int field = lines->fieldIndex(column.name);
        const bool bag = baglar.contains(column.name, Qt::CaseInsensitive);
        alanlar << (field >= 0 && !kendiDolan(lines->fieldDefs().at(field)) && !bag ? field : -1);
    }
    for (const QVariantList &row : std::as_const(table.rows)) {
        lines->Append();
        for (int c = 0; c < alanlar.size(); ++c)
            if (alanlar.at(c) >= 0)
                lines->Fields(alanlar.at(c)).setValue(row.value(c));
        lines->Post();
    }
}
