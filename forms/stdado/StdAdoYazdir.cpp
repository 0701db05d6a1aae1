#include "stdado/TFStdAdo.h"

#include "db/DataSet.h"
#include "grid/DataGrid.h"
#include "grid/GridDizaynKolonlari.h"
#include "grid/GridGibiGorunur.h"
#include "opener/CiktiTuruSecimi.h"
#include "sdm/ListeCiktisi.h"
#include "sdm/Messages.h"
#include "sdm/EFCreateError.h"
#include "sdm/Globals.h"
#include "sdm/RaporBaglami.h"
#include "sdm/TasarimMetni.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {

// While the list prints: its controls off and only the fields shown in the grid visible;
// afterwards, also after a failure, the controls on and every field visible again.
class YazdirmaHazirligi {
public:
    YazdirmaHazirligi(DataSet &data, const DataGrid &grid) : m_data(data), m_gorunur(data, grid, KolonsuzAlan::Gizli)
    {
        m_data.DisableControls();
    }
    ~YazdirmaHazirligi() { m_data.EnableControls(); }
    YazdirmaHazirligi(const YazdirmaHazirligi &) = delete;
    YazdirmaHazirligi &operator=(const YazdirmaHazirligi &) = delete;

private:
    DataSet &m_data;
    GridGibiGorunur m_gorunur;
};

} // namespace

void TFStdAdo::RaporOlustur(DataGrid *grid)
{
    if (!grid)
        return;
    const QString path = TsrDosyasi(objectName().left(8) + QStringLiteral(".Lst"));
    if (QFileInfo::exists(path))
        return;
    // The list forms' own design: the maker's short name in a foreign interface, the
    // field line at most 1000 characters.
    QStringList lines = VarsayilanListeDizayni(DizaynKolonlari(*grid), grid->dataSet(), CTSG);
    if (YabanciArayuz)
        lines[1].replace(0, 16, QStringLiteral(" Corvana        "));
    QString &alanlar = lines.last();
    alanlar = QLatin1Char('{') + alanlar.mid(1, alanlar.size() - 2).left(999) + QLatin1Char('}');
    QString error;
    if (!TasarimSatirlariniYaz(path, lines, &error))
        throw EFCreateError(QDir::toNativeSeparators(path), error);
}

void TFStdAdo::ReportClick()
{
    if (!CiktiTuruSecildi(this))
        return;
    DataSet *data = DBG->dataSet();
    if (!data || !data->Active() || data->IsEmpty())
        HataVer(QStringLiteral("Yazdırılacak Kayıt Yok ! "));
    RaporOlustur(DBG);
    const QString caption = LblBaslik->text();
    if (!SoruSor(caption + QLatin1Char(' ') + MetniCevir(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    YazdirmaHazirligi hazirlik(*data, *DBG);
    RaporBasligi = caption;
    ListeCiktisiAl(objectName().left(8) + QStringLiteral(".Lst"), data, data, QString());
}
