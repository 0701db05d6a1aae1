// The data module's own datasets and their handlers.
#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "db/TCorvanaDB.h"
#include "sdm/BusinessDate.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"

#include <QDateTime>

namespace {

// Reads the dynamic property set in VeriKumeleriniOlustur; a dataset without it gives 0.
int tagOf(const DataSet &d)
{
    return d.property("Tag").toInt();
}

// A missing field is passed over, so one handler can serve tables with and without the column.
void setIfPresent(DataSet &d, const QString &field, const QVariant &value)
{
    Field f = d.FindField(field);
    if (f.isValid())
        f.setValue(value);
}

// The user dataset carries the design of the USER table, so that the login can add the
// columns an older table lacks.
void addUserFields(TDDSet &d)
{
    for (const TabloTanimi &t : StandartTablolar())
        if (t.ad == QLatin1String("USER"))
            addDefinitionFields(d, t);
}

} // namespace

// Creates the datasets and wires their handlers without opening them. DB and DBSetup must be set
// before the call, because their pointers are handed over here, and a master has to be created
// before its details.
void TFSDM::VeriKumeleriniOlustur()
{
    auto dataset = [this](const char *name, const char *table, TCorvanaDB *connection) {
        auto *d = new TDDSet(this);
        d->setObjectName(QString::fromLatin1(name));
        d->eTableName = QString::fromLatin1(table);
        d->setConnection(connection);
        return d;
    };
    auto detailOf = [this](TDDSet *detail, TDDSet *master, const char *filter) {
        detail->setDataSource(new TDataSource(master, this));
        // The name after the colon is a field of the master: with tUser on the row whose KODU is
        // ALI, tUserD is limited to rows with KODU = ALI.
        detail->eFilter = QString::fromLatin1(filter);
    };

    tUser = dataset("tUser", "USER", DB);
    addUserFields(*tUser);
    tUser->OnNewRecord = [this](DataSet &d) { tUserNewRecord(d); };
    tUser->BeforeDelete = [this](DataSet &d) { tUserBeforeDelete(d); };
    tUserD = dataset("tUserD", "USERD", DB);
    detailOf(tUserD, tUser, "KODU = :KODU");

    tMesaj = dataset("tMesaj", "MESAJ", DB);
    tMesaj->OnNewRecord = [this](DataSet &d) { tMesajNewRecord(d); };
    tKurGir = dataset("tKurGir", "DOVIZISL", DB);
    tKurGir->OnNewRecord = [this](DataSet &d) { tKurGirNewRecord(d); };
    tDoviz = dataset("tDoviz", "DOVIZ", DB);
    tDoviz->AfterOpen = [this](DataSet &d) { tDovizAfterOpen(d); };
    tDovizD = dataset("tDovizD", "DOVIZISL", DB);
    detailOf(tDovizD, tDoviz, "KODU = :KODU");
    tDovizD->OnNewRecord = [this](DataSet &d) { tDovizDNewRecord(d); };

    tSube = dataset("tSube", "SUBELER", DB);
    tSube->setCommandText(QStringLiteral("SELECT  * FROM [SUBELER] WITH(NOLOCK) "));
    tSube->AfterOpen = [this](DataSet &d) { tSubeAfterOpen(d); };

    tSIRKETLER = dataset("tSIRKETLER", "SIRKETLER", DBSetup);
    tSIRKETLER->eOrder = QStringLiteral("SIRKETADI");
    tSIRKETLER->BeforeOpen = [this](DataSet &d) { tSIRKETLERBeforeOpen(d); };

    // The tag is the level number: LocationOnNewRecord writes it to REFTYPE of new rows, and
    // ForeignCheck adds one to it to find the children.
    auto location = [&](const char *name, int tag) {
        TDDSet *d = dataset(name, "LOCATIONS", DBSetup);
        d->setProperty("Tag", tag);
        d->OnNewRecord = [this](DataSet &ds) { LocationOnNewRecord(ds); };
        return d;
    };
    TULKE = location("TULKE", 1);
    // Top-level rows have no parent, which is stored either as NULL or as -1.
    TULKE->eFilter = QStringLiteral("REFID IS NULL OR REFID = -1");
    TULKE->eOrder = QStringLiteral("NAME");
    TSEHIRLER = location("TSEHIRLER", 2);
    detailOf(TSEHIRLER, TULKE, "REFID = :ID");
    TSEHIRLER->eSubeZorunlu = true;
    TILCE = location("TILCE", 3);
    detailOf(TILCE, TSEHIRLER, "REFID = :ID");
    TMAHALLE = location("TMAHALLE", 4);
    // TMAHALLE and TSEMT share the master TILCE and so the same REFID; only REFTYPE keeps their
    // rows apart, and it must equal the tag given to each.
    detailOf(TMAHALLE, TILCE, "REFID = :ID AND REFTYPE=4");
    TSEMT = location("TSEMT", 5);
    detailOf(TSEMT, TILCE, "REFID = :ID AND REFTYPE=5");
    TDESIGNES = dataset("TDESIGNES", "DESIGNES", DBSetup);
    TDESIGNES->setProperty("Tag", 0);
    TDESIGNES->OnNewRecord = [this](DataSet &ds) { LocationOnNewRecord(ds); };
    // TMAHALLE and TSEMT get no such check, since no dataset here uses them as a master.
    for (TDDSet *d : {TULKE, TSEHIRLER, TILCE, TDESIGNES})
        d->BeforeDelete = [this](DataSet &ds) { ForeignCheck(ds); };
}

void TFSDM::tDovizAfterOpen(DataSet &d)
{
    // Only an empty result without a WHERE means the table itself is empty. With a filter, no rows
    // may just mean no match, and adding the codes could then duplicate existing ones.
    if (d.CommandText().contains(QLatin1String("WHERE"), Qt::CaseInsensitive) || !d.IsEmpty())
        return;
    for (const char *code : {"TL", "USD", "EURO", "GBP"}) {
        d.Append();
        // The code is written to the first column by position, so this depends on the column order
        // of the opened query.
        d.Fields(0).setValue(QString::fromLatin1(code));
        d.Post();
    }
}

void TFSDM::tDovizDNewRecord(DataSet &d)
{
    // The rate is dated with the business date at midnight, not with the clock, so rows entered at
    // different hours of one business day carry the same TARIH.
    d.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(ProgramTarihiGetir(), QTime(0, 0)));
}

void TFSDM::tKurGirNewRecord(DataSet &d)
{
    d.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(ProgramTarihiGetir(), QTime(0, 0)));
}

void TFSDM::tMesajNewRecord(DataSet &d)
{
    d.FieldByName(QStringLiteral("GONDEREN")).setValue(User);
    // Unlike the rate rows, a message carries the real clock time.
    d.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime::currentDateTime());
    d.FieldByName(QStringLiteral("OKUNDU")).setValue(0);
}

void TFSDM::tUserNewRecord(DataSet &d)
{
    d.FieldByName(QStringLiteral("YETKISI")).setValue(7);
}

void TFSDM::tUserBeforeDelete(DataSet &d)
{
    // A refusal leaves through HataVer, whose abort keeps both the statement below and the
    // deletion of the user from running.
    if (!OnayAl(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        HataVer(QStringLiteral("İşlem iptal Edildi"));
    // The rights rows go first, while the user's KODU can still be read from the current record.
    QCalistir(QStringLiteral("DELETE FROM USERD WHERE KODU = ") + TirnakEkle(d.FieldByName(QStringLiteral("KODU")).AsString()));
}

void TFSDM::tSIRKETLERBeforeOpen(DataSet &d)
{
    // Built at every opening, so it follows the current ProgramTuru: for 3 it reads MODUL IS NULL
    // OR MODUL=3. The cast holds because the handler is attached only to tSIRKETLER, a TDDSet.
    static_cast<TDDSet &>(d).eFilter = QStringLiteral("MODUL IS NULL OR MODUL=") + QString::number(ProgramTuru);
}

void TFSDM::tSubeAfterOpen(DataSet &d)
{
    // Cleared first so that reopening the dataset does not double the entries. The loop leaves the
    // dataset at its end.
    repSubeSec.clear();
    for (d.First(); !d.Eof(); d.Next())
        repSubeSec.append({d.FieldByName(QStringLiteral("SUBEADI")).AsString(),
                           d.FieldByName(QStringLiteral("SUBEKODU")).AsString(), d.FieldByName(QStringLiteral("SUBEID")).Value()});
}

void TFSDM::LocationOnNewRecord(DataSet &d)
{
    setIfPresent(d, QStringLiteral("REFTYPE"), tagOf(d));
}

void TFSDM::ForeignCheck(DataSet &d)
{
    // For a TULKE row with ID 12 the tag is 1, so the query looks for REFTYPE = 2 AND REFID = 12.
    // One row is enough to refuse the deletion.
    const QString sql = FormatMetni(QStringLiteral("SELECT TOP 1 ID FROM LOCATIONS WHERE REFTYPE = %d AND REFID = %d"),
                                    {QString::number(tagOf(d) + 1),
                                     QString::number(d.FieldByName(QStringLiteral("ID")).AsLargeInt())});
    if (QRaporAc(sql, DBSetup))
        HataVer(QStringLiteral("Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz."));
}

// Leaves the dataset open or closed as it was found. Without a master source the answer stays true
// after the message, so callers see it as having details.
bool TFSDM::DetailVar(DataSet &dTable)
{
    const bool openedHere = !dTable.Active();
    if (openedHere)
        dTable.Open();
    bool result = true;
    if (dTable.DataSource())
        result = !dTable.IsEmpty();
    else
        MesajVer(QStringLiteral("Master Source Yok, Detail Varmi Kontrol Edilemedi"));
    if (openedHere)
        dTable.Close();
    return result;
}

void TFSDM::DeleteDetails(DataSet &dTable)
{
    // Marks the deletion for code that looks at the flag while rows go; it is reset on both the
    // normal and the exception path.
    DeletingItems = true;
    const bool openedHere = !dTable.Active();
    try {
        if (openedHere)
            dTable.Open();
        if (dTable.DataSource()) {
            dTable.First();
            // No Next is needed, as the emptiness test is repeated after each deletion. The loop
            // relies on Delete either removing a row or throwing.
            while (!dTable.IsEmpty())
                dTable.Delete();
        } else {
            MesajVer(QStringLiteral("Master Source Yok, Detail Silinemez"));
        }
        if (openedHere)
            dTable.Close();
    } catch (...) {
        DeletingItems = false;
        throw;
    }
    DeletingItems = false;
}

// The second argument is ignored; the rows are deleted one by one through the dataset, just as in
// DeleteDetails.
void TFSDM::DeleteDetailsSQL(DataSet &dTable, const QString &)
{
    DeleteDetails(dTable);
}
