/*
 * Edits the rows of the CONFIG table while showing secret values only as a mask. After opening,
 * maskele replaces the secrets in the loaded rows. A post first runs tDBGBeforePost, which puts a
 * newly typed secret into its protected form, and then tDBGAfterPost, which hands the value to the
 * parameter cache and masks the row again. m_gizliDeger and m_gizliYazildi carry the secret from
 * the one to the other and are valid for a single post.
 */
#include "config/TFConfig.h"

#include "db/TCorvanaDB.h"
#include "dbctrls/TDBEdit.h"
#include "grid/DataGrid.h"
#include "sdm/Connections.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "stddev/KayitAlani.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

namespace {

struct Sutun {
    const char *alan;
    const char *etiket;
    int boy;
    bool gorunur;
    bool duzenlenir;
};

// The captions hold Turkish letters and are read as UTF-8, while the field names are plain ASCII.
// The size of CONFIGID is not used, since it is added as an auto-increment field.
const Sutun kSutunlar[] = {{"CONFIGID", "Config ID", 0, false, false},
                           {"PROGNAME", "Program Adı", 50, false, false},
                           {"SECTIONSTR", "Bölüm", 200, true, false},
                           {"KEYNAME", "Parametre Adı", 200, true, false},
                           {"VALUESTR", "Değeri", 200, true, true}};

const QString kSection = QStringLiteral("SECTIONSTR");
const QString kKey = QStringLiteral("KEYNAME");
const QString kValue = QStringLiteral("VALUESTR");

} // namespace

TFConfig::TFConfig(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));

    tDBG->eTableName = QStringLiteral("CONFIG");
    for (const Sutun &s : kSutunlar) {
        const QString name = QString::fromLatin1(s.alan);
        FieldDef &f = name == QLatin1String("CONFIGID") ? tDBG->AddField(name, TFieldType::ftAutoInc)
                                                        : tDBG->AddField(name, TFieldType::ftWideString, s.boy);
        f.displayLabel = QString::fromUtf8(s.etiket);
        if (name == QLatin1String("CONFIGID"))
            f.readOnly = true;
        GridColumn c;
        c.fieldName = name;
        c.caption = f.displayLabel;
        // Hidden columns are still fields of the dataset: the update of a secret needs CONFIGID,
        // and the cache step needs PROGNAME.
        c.visible = s.gorunur;
        c.editing = s.duzenlenir;
        c.editor = GridColumn::defaultEditor(f);
        c.width = name == kValue ? 260 : 200;
        DBG->addColumn(c);
    }
    DBG->setEditing(true, true, true);

    GBAlt->show();
    LDB = new QLabel(GBAlt);
    LDB->setObjectName(QStringLiteral("LDB"));
    LDB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (GBAlt->layout())
        GBAlt->layout()->addWidget(LDB);

    Panel1->show();
    LC->show();
    auto *fields = new QGridLayout(LC);
    const auto edit = [this, fields](const QString &field, const QString &label, int row) {
        return kayitAlaniEkle(fields, LC, dsDBG, field, label, row);
    };
    DBESECTIONSTR = edit(kSection, QStringLiteral("Bölüm"), 0);
    DBEKEYNAME = edit(kKey, QStringLiteral("Parametre Adı"), 1);
    DBEVALUESTR = edit(kValue, QStringLiteral("Değeri"), 2);
    fields->setRowStretch(3, 1);
    // Section and key are typed only for a new setting.
    connect(tDBG, &DataSet::stateChanged, this, &TFConfig::kayitAlanlariniAyarla);
    // Called once by hand, because the connection above reacts only to later changes of state.
    kayitAlanlariniAyarla();
}

void TFConfig::kayitAlanlariniAyarla()
{
    const bool yeni = tDBG->State() == TDataSetState::dsInsert;
    DBESECTIONSTR->setReadOnly(!yeni);
    DBEKEYNAME->setReadOnly(!yeni);
}

void TFConfig::FormShow()
{
    TFStdDev::FormShow();
    // A dataset without a connection leaves the label empty.
    LDB->setText(tDBG->Connection() ? BaglantiVeritabaniAdi(*tDBG->Connection()) : QString());
}

void TFConfig::FormClose(TCloseAction &action)
{
    TFStdDev::FormClose(action);
    ParamHafizasiniTemizle();
}

// A secret of the list shows masked; the row keeps the mask as its stored value, so that a
// row whose value is not typed again is never written.
void TFConfig::maskele(int row)
{
    const int value = tDBG->fieldIndex(kValue);
    const QString stored = tDBG->value(row, value).toString();
    // An empty value stays empty, so the list shows which secrets have not been set. A section and
    // key without a protector are not secret.
    if (stored.isEmpty() || !GizliAyarKoruyucusu(tDBG->value(row, tDBG->fieldIndex(kSection)).toString(),
                                                 tDBG->value(row, tDBG->fieldIndex(kKey)).toString()))
        return;
    // The row is replaced as a whole, so the other columns are copied unchanged around the mask.
    QVariantList values;
    for (int c = 0; c < tDBG->FieldCount(); ++c)
        values << (c == value ? QVariant(GizliAyarMaskesi()) : tDBG->value(row, c));
    tDBG->setRowFromDatabase(row, values);
}

void TFConfig::tDBGAfterOpen(DataSet &d)
{
    TFStdDev::tDBGAfterOpen(d);
    for (int row = 0; row < d.RecordCount(); ++row)
        maskele(row);
}

void TFConfig::tDBGNewRecord(DataSet &d)
{
    TFStdDev::tDBGNewRecord(d);
    // The program name is filled in here because its column is hidden and closed to editing.
    d.FieldByName(QStringLiteral("PROGNAME")).setValue(ParamProgramAdi);
}

void TFConfig::tDBGBeforePost(DataSet &d)
{
    TFStdDev::tDBGBeforePost(d);
    // Reset first, since an earlier post may have failed before tDBGAfterPost could clear the
    // flag.
    m_gizliYazildi = false;
    const AyarKoruyucu koru =
        GizliAyarKoruyucusu(d.FieldByName(kSection).AsString(), d.FieldByName(kKey).AsString());
    Field value = d.FieldByName(kValue);
    // A value equal to the mask was not typed again. Protecting it would overwrite the stored
    // secret with the protected form of the mask itself.
    if (!koru || value.AsString() == GizliAyarMaskesi())
        return;
    m_gizliDeger = koru(value.AsString());
    m_gizliYazildi = true;
    // A new row has no stored record that an update could find by CONFIGID, so its protected value
    // goes in with the ordinary insert and is masked after the post.
    if (d.State() == TDataSetState::dsInsert) {
        value.setValue(m_gizliDeger);
        return;
    }
    // A changed secret is written here as a parameter and the row keeps its mask, so that
    // the change log, which records what an edit changed, never holds the secret.
    d.Connection()->Execute(QStringLiteral("UPDATE CONFIG SET VALUESTR=? WHERE CONFIGID=?"),
                            {m_gizliDeger, d.FieldByName(QStringLiteral("CONFIGID")).AsInteger()});
    value.setValue(GizliAyarMaskesi());
}

void TFConfig::tDBGAfterPost(DataSet &d)
{
    TFStdDev::tDBGAfterPost(d);
    const QString program = d.FieldByName(QStringLiteral("PROGNAME")).AsString();
    // For a changed secret the row holds the mask by now, so the cache gets the protected form
    // kept from tDBGBeforePost.
    const QString value = m_gizliYazildi ? m_gizliDeger : d.FieldByName(kValue).AsString();
    m_gizliYazildi = false;
    m_gizliDeger.clear();
    // An empty program name stands for the running program, compared without regard to case; a row
    // of another program passes its own name.
    ParamHafizayaEkle(d.FieldByName(kSection).AsString(), d.FieldByName(kKey).AsString(), value,
                      program.compare(ParamProgramAdi, Qt::CaseInsensitive) == 0 ? QString() : program);
    // RecNo counts from 1 and maskele from 0, so record 3 is row 2. This also masks a secret that
    // has just been inserted.
    if (d.RecNo() > 0)
        maskele(d.RecNo() - 1);
}
