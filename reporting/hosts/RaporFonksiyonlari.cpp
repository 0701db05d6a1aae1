/*
 * Defines the functions that report scripts can call and groups them into one list per kind of
 * host. An entry joins the declaration the script sees, a help text and a handler, which receives
 * the host and the script's arguments. Handlers take their values from the host, from the
 * program's period and personnel globals, or from the data module and connection. The lists are
 * built at the first request and handed out by reference.
 */
#include "hosts/RaporFonksiyonlari.h"

#include "db/TCorvanaDB.h"
#include "engine/Values.h"
#include "sdm/AmountInWords.h"
#include "sdm/Donemler.h"
#include "sdm/TFSDM.h"

QDateTime RaporTarihi(const QDateTime &date)
{
    return date.isValid() ? date : QDate(1899, 12, 30).startOfDay();
}

namespace {

QVariant arg(const QVariantList &args, int i)
{
    // A missing argument becomes an empty QVariant, so handlers need not check the count.
    // SetMailExportInfo called with an address alone sets subject and message to empty text.
    return i < args.size() ? args[i] : QVariant();
}

QVariant SetMailExportInfo(ReportHost &host, const QVariantList &args)
{
    // A reference, so the values stay in the host's mail export after the script call ends.
    report::ReportMailExport &mail = host.frxMailExport1();
    mail.address = arg(args, 0).toString();
    mail.subject = arg(args, 1).toString();
    mail.message = arg(args, 2).toString();
    return QString();
}

QVariant Yaziyla(ReportHost &, const QVariantList &args)
{
    return TutariYaziyaCevir(report::values::toNumber(arg(args, 0)));
}

QVariant GetRecordIdSayi(ReportHost &host, const QVariantList &)
{
    // The first id as a number. An empty list or an id that is not numeric gives 0.
    return host.recordIds.value(0).toInt();
}

// An index past the list gives an empty text.
QVariant GetRecordId(ReportHost &host, const QVariantList &args)
{
    return host.recordIds.value(int(report::values::toInteger(arg(args, 0))), QString());
}

QVariant GetRecordIds(ReportHost &host, const QVariantList &)
{
    // Ids 12 and 15 give "12,15"; an empty list gives empty text.
    return host.recordIds.join(QLatin1Char(','));
}

QVariant FilterStartDate(ReportHost &host, const QVariantList &)
{
    // A filter date that was not set reaches the script as day 0 instead of an invalid value.
    return RaporTarihi(host.filterDate1);
}

QVariant FilterEndDate(ReportHost &host, const QVariantList &)
{
    return RaporTarihi(host.filterDate2);
}

QVariant AdoExec(ReportHost &host, const QVariantList &args)
{
    // The statement goes to the host unchanged, and the host's answer is what the script receives.
    return host.adoExec(arg(args, 0).toString());
}

QVariant DonemBasiGetir(ReportHost &, const QVariantList &)
{
    // The period bounds are plain dates, so they become midnight of that day first; an invalid one
    // ends as day 0.
    return RaporTarihi(DonemBaslangicTarihi.startOfDay());
}

QVariant DonemSonuGetir(ReportHost &, const QVariantList &)
{
    return RaporTarihi(DonemBitisTarihi.startOfDay());
}

QVariant AktifDonemYil(ReportHost &, const QVariantList &)
{
    // Read when the script calls, so a period changed after the list was built is still seen.
    return PersonelDonemYil;
}

QVariant AktifDonemAy(ReportHost &, const QVariantList &)
{
    return PersonelDonemAy;
}

QVariant AktifDonemFirmaID(ReportHost &, const QVariantList &)
{
    return PersonelFirmaID;
}

QVariant AktifUserID(ReportHost &, const QVariantList &)
{
    return dataModule().UserID;
}

QVariant AktifSubeID(ReportHost &, const QVariantList &)
{
    return mainConnection().eSUBEID;
}

constexpr const char *kMailInfo = "Mail ile export etmek için parametreleri belirler. Alıcı Mail Adresi, Konu, Gönderen "
                                  "Mail Adresi, Gönderen Adı";
constexpr const char *kRecordId = "Seçili yada aktif kaydın kayıt numarasını verir.";

// The functions both hosts offer, at the head and the tail of their lists.
const HostFunction kSetMailExportInfo{"function SetMailExportInfo(a,b,c,d:string):string", kMailInfo, SetMailExportInfo};
const HostFunction kYaziyla{"function Yaziyla(Sayi:Extended):string", "Sayıyı yazıya çevirir.", Yaziyla};
// These entries and the two above are copied when a list is first requested. A request made while
// another source file's globals are being initialised could come before they exist.
const std::vector<HostFunction> kAktifDegerler = {
    {"function AktifDonemYil:Variant", "Personel Aktif Yil Getirir", AktifDonemYil},
    {"function AktifDonemAy:Variant", "Personel Aktif Ay Getirir", AktifDonemAy},
    {"function AktifDonemFirmaID:Variant", "Personel Aktif Firma Getirir", AktifDonemFirmaID},
    {"function AktifUserID:Variant", "Aktif User ID Getirir", AktifUserID},
    {"function AktifSubeID:Variant", "Aktif Sube Bilgisi Getirir", AktifSubeID},
};

// Puts the two shared functions before the host's own and the five current values after them: 2 +
// 1 + 5 = 8 for the list printout, 2 + 7 + 5 = 14 for the database picker.
std::vector<HostFunction> fonksiyonlar(std::vector<HostFunction> own)
{
    own.insert(own.begin(), {kSetMailExportInfo, kYaziyla});
    own.insert(own.end(), kAktifDegerler.begin(), kAktifDegerler.end());
    return own;
}

} // namespace

const std::vector<HostFunction> &ListeCiktisiFonksiyonlari()
{
    // GetRecordId takes no argument here and returns an integer; the picker's function of the same
    // name takes an index and has another handler. A declaration and its handler must be changed
    // together.
    static const std::vector<HostFunction> functions =
        fonksiyonlar({{"function GetRecordId:integer", kRecordId, GetRecordIdSayi}});
    return functions;
}

const std::vector<HostFunction> &VeritabaniSeciciFonksiyonlari()
{
    static const std::vector<HostFunction> functions = fonksiyonlar({
        {"function GetRecordId(Index:integer=0):Variant", kRecordId, GetRecordId},
        {"function GetRecordIds:String", kRecordId, GetRecordIds},
        {"function FilterStartDate:TDate", "Listede seçilen tarih aralığının ilk tarihini verir", FilterStartDate},
        {"function FilterEndDate:TDate", "Listede seçilen tarih aralığının son tarihini verir", FilterEndDate},
        {"function AdoExec(Sql:string):Integer", "SQL Sorgusu çalıştırabilirsiniz.", AdoExec},
        {"function DonemBasiGetir:Variant", "Muhasebe Dönem Başı Getirir", DonemBasiGetir},
        {"function DonemSonuGetir:Variant", "Muhasebe Dönem Sonu Getirir", DonemSonuGetir},
    });
    return functions;
}
