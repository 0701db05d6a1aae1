/*
 * Turns the design line that holds "{" and "}" into the printed lines of the detail dataset's
 * records, with group headings, totals and a grand total. DetayBlokunuUret reads and blanks that
 * line, then a DetayBlogu walks the records: satirUret fills a copy of the template from left to
 * right, and sutunDegeri adds amounts to the sums on the way. A group change is noticed in the
 * middle of a row, so the totals lines have to subtract the current record again. Lines are
 * inserted at the caller's index, which moves along and ends on the blanked line.
 */
#include "sdm/ListeYorumlayici.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "sdm/Globals.h"
#include "sdm/ListeYerTutucu.h"
#include "sdm/Messages.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "text/Formats.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

const QChar kBol(0x00E9);   // "é": splits a produced line in two
const QChar kEsc(0x1B);
const QChar kEuro(0x20AC);

// Designs in which alanDegeri sums only the records whose KODU has three characters; the other
// records are printed but not added. The upper-cased file name without its folder has to match in
// full.
const QStringList kMuhasebeDizaynlari = {
    QStringLiteral("FMIZAN.LST"),     QStringLiteral("FMIZAN0.LST"), QStringLiteral("FMIZAN1.LST"),
    QStringLiteral("FMIZANKUM0.LST"), QStringLiteral("FMIZAN2.LST"), QStringLiteral("FMIZAN3.LST"),
    QStringLiteral("FMIZANX.LST"),    QStringLiteral("FMUHFISI.RPF"), QStringLiteral("YEVDEF.RPR"),
};
// Designs whose grand total replaces columns 5 and 6 by differences of columns 3 and 4 when
// MizanFarkAlarakHesapla is set.
const QStringList kMizanDizaynlari = {
    QStringLiteral("FMIZAN.LST"),  QStringLiteral("FMIZAN2.LST"), QStringLiteral("FMIZANKUM0.LST"),
    QStringLiteral("FMIZAN3.LST"), QStringLiteral("FMIZANX.LST"),
};

// The two settings are character codes written as decimal numbers: the defaults 71 and 72 put ESC
// "G" before the text and ESC "H" after it.
QString koyuYaz(const QString &text)
{
    const auto kod = [](const char *key, const char *def) {
        return QChar(PCParamGetir(QStringLiteral("Printer"), QString::fromUtf8(key), QString::fromLatin1(def)).toInt());
    };
    return QString(kEsc) + kod("Dos Çıktısında Koyu Yazı Modu", "71") + text + kEsc +
           kod("Dos Çıktısında Koyu Yazı Modu İptali", "72");
}

bool fontaGoreKoyu()
{
    return PCParamGetir(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0")) ==
           QLatin1String("1");
}

// What a placeholder of the row template is, as its text says.
struct SutunTuru {
    QChar isaret;          // character 2
    bool hesaplanan = false;
    bool kumulatif = false;
    bool borcAlacak = false;
    int v = 0, w = 0;      // the columns of a computed column
    QChar islem;

    // Characters count from 1, the first being the blank that replaced "[". "[+&03-04]" is a
    // computed column: "&" is character 3, v is characters 4 and 5 (3), the operator is character
    // 6 and w is characters 7 and 8 (4). A second "&", as in "[+&&03-04]", makes it cumulative and
    // moves the rest one place to the right. "BA" anywhere asks for the (B) or (A) ending.
    explicit SutunTuru(const YerTutucu &y)
        : isaret(y.karakter(2))
    {
        hesaplanan = y.karakter(3) == QLatin1Char('&');
        if (!hesaplanan)
            return;
        kumulatif = y.karakter(4) == QLatin1Char('&');
        const int at = kumulatif ? 5 : 4;
        v = y.t.mid(at - 1, 2).toInt();
        islem = y.karakter(at + 2);
        w = y.t.mid(at + 2, 2).toInt();
        borcAlacak = y.t.contains(QLatin1String("BA"));
    }
};

QString borcAlacakEki(double x)
{
    return x > 0 ? QStringLiteral(" (B)") : x < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
}

// The state of one detail block while it is produced.
class DetayBlogu {
public:
    DetayBlogu(QStringList &lines, int &i, const QString &designName, DataSet *detail, const QString &t)
        : m_lines(lines), m_i(i), m_detail(detail), m_t(t)
    {
        const QString name = QFileInfo(designName).fileName().toUpper();
        m_muhasebe = kMuhasebeDizaynlari.contains(name);
        m_mizan = kMizanDizaynlari.contains(name);
        m_yevdef = designName.toUpper().contains(QLatin1String("YEVDEF"));
        m_kayitDizayni = designName.toUpper().contains(QLatin1String(".RPF"));
        // Columns count from 1, hence the extra element; deger answers 0 for column 0 and for
        // numbers out of range.
        m_sutunSayisi = yerTutucuSayisi(t);
        // Computed columns name columns by two digits, and the trial balance uses columns 3 to 6.
        const size_t n = size_t(std::max(m_sutunSayisi, 99)) + 1;
        m_a.resize(n);
        m_b.resize(n);
        m_c.resize(n);
        m_d.resize(n);
        m_paraBirimi.resize(n);
        ToplamlariSifirla();
    }

    void kayitlariUret();
    // After the last record: the last totals, the "=" rule, the grand total line, the
    // padding up to the minimum height and the count line.
    void kapanisiYaz(int suslu, int enAzSatir);

private:
    // Normal writes the totals of the closed sub-group and the next heading, Toplamsiz only the
    // heading, Basliksiz only the totals.
    enum class Mod { Normal, Toplamsiz, Basliksiz };

    void ToplamlariSifirla();
    void GrupToplamiYaz(const QString &yeniAnahtar);
    void AltGrupToplamiYaz(Mod mod);

    QString satirUret();
    QString sutunDegeri(YerTutucu &y, int k, Hizalama *hizalama, QString *anahtar, bool *grup, bool *altGrup);
    QString alanDegeri(const QString &ad, int k, bool *sayi, bool *paraBirimi);
    void alanSorusu(const QString &ad);
    QString toplamSatiri(const std::vector<double> &toplam, bool eksiD, bool borcAlacak) const;
    void ekle(const QString &line) { m_lines.insert(m_i++, line); }
    // A produced line, in two lines when it holds "é"; `sinir` cuts the second part.
    void bolerekEkle(const QString &line, int sinir = -1);
    double deger(const std::vector<double> &v, int k) const { return k > 0 && k < int(v.size()) ? v[k] : 0; }
    int eKonumu() const { return int(m_t.indexOf(kBol)); }

    QStringList &m_lines;
    int &m_i;
    DataSet *m_detail;
    const QString m_t;
    bool m_muhasebe = false, m_mizan = false, m_yevdef = false, m_kayitDizayni = false;
    int m_sutunSayisi = 0;

    // Sums per column: m_a for the whole block, m_b for the current group, m_c for the current
    // sub-group. m_d holds the current record alone; computed columns read it and totals lines
    // subtract it.
    std::vector<double> m_a, m_b, m_c, m_d;
    std::vector<bool> m_paraBirimi;
    int m_satir = 0, m_grupSatir = 0, m_altGrupSatir = 0, m_siraNo = 0;
    QString m_oncekiGrup, m_oncekiAltGrup, m_altGrup;
    bool m_grupVar = false, m_altGrupVar = false, m_soruSoruldu = false;
    bool m_fontaGoreKoyu = false;  // "FONT Alanina Göre Koyu Yaz", read when the records start
};

void DetayBlogu::ToplamlariSifirla()
{
    for (auto *v : {&m_a, &m_b, &m_c, &m_d})
        std::fill(v->begin(), v->end(), 0.0);
    m_satir = m_grupSatir = m_altGrupSatir = m_siraNo = 0;
}

// The first "é" splits the line and is dropped: "ABéCD" gives "AB" and "CD".
void DetayBlogu::bolerekEkle(const QString &line, int sinir)
{
    const qsizetype at = line.indexOf(kBol);
    if (at < 0) {
        ekle(line);
        return;
    }
    ekle(line.left(at));
    ekle(sinir < 0 ? line.mid(at + 1) : line.mid(at + 1, sinir));
}

// Fills the template with sums. Columns marked "+", "~", "$" or "€" get an amount, the others
// become blanks of the same width. With eksiD the current record is taken off again: a group sum
// of 130 that already holds the new record's 30 prints as 100. borcAlacak false leaves the (B) or
// (A) ending off, as sub-group totals do.
QString DetayBlogu::toplamSatiri(const std::vector<double> &toplam, bool eksiD, bool borcAlacak) const
{
    QString line = m_t;
    int k = 0;
    for (YerTutucu y = ilkYerTutucu(line); y.bulundu(); y = ilkYerTutucu(line)) {
        ++k;
        const SutunTuru tur(y);
        if (!QStringLiteral("+~$€").contains(tur.isaret)) {
            degeriYerlestir(line, y, QString(), Hizalama::Sol);
            continue;
        }
        // A plain "+" has no decimals; currency fields, "BA" columns and the other signs have two.
        // A digit after "~" overrides this, so "[~3MIKTAR]" totals with three.
        int ondalik = 0;
        if ((tur.hesaplanan && tur.borcAlacak) || m_paraBirimi[k] || tur.isaret != QLatin1Char('+'))
            ondalik = 2;
        if (tur.isaret == QLatin1Char('~') && y.karakter(3).isDigit())
            ondalik = y.karakter(3).digitValue();
        const double x = eksiD ? deger(toplam, k) - deger(m_d, k) : deger(toplam, k);
        // A hair above the amount keeps a zero total from showing as "-0".
        QString text = SayiBicimle(eksiD ? x + 1e-11 : x, ondalik);
        if (borcAlacak && tur.hesaplanan && tur.borcAlacak)
            text += borcAlacakEki(x);
        degeriYerlestir(line, y, text, Hizalama::Sag);
    }
    return line;
}

// Closes the previous group and opens the next. While m_oncekiGrup is empty, as on the first
// record, there is nothing to close and only the heading is written; at the end of the dataset
// only the totals are.
void DetayBlogu::GrupToplamiYaz(const QString &yeniAnahtar)
{
    const int e = eKonumu();
    const QString u(std::max(0, e >= 0 ? e - 2 : int(m_t.size()) - 3), QLatin1Char('_'));
    if (!m_oncekiGrup.isEmpty())
        ekle(QLatin1Char(' ') + u + QLatin1Char('_'));
    QString total = toplamSatiri(m_b, true, true);
    if (!m_oncekiGrup.isEmpty()) {
        // Twelve characters replace twelve, 7 records giving " Adet :    7", so the columns behind
        // stay in place up to 9999 records. Whatever the totals line held in its first twelve
        // characters is lost.
        total.replace(0, 12, QString::asprintf(" Adet : %4d", m_grupSatir));
        bolerekEkle(total, 255);
        ekle(QString());
    }
    if (!m_detail->Eof()) {
        QString heading;
        if (!m_yevdef) {
            heading = QStringLiteral(" Grup : ") + yeniAnahtar.left(std::max(0, int(m_t.size()) - 12));
        } else {
            heading = QLatin1Char(' ') + yeniAnahtar.left(std::max(0, int(m_t.size()) - 4));
            if (m_fontaGoreKoyu)
                heading = koyuYaz(heading);
        }
        ekle(heading);
        ekle(QLatin1Char(' ') + QString(std::max(0, int(heading.size()) - 1), QLatin1Char('.')));
    }
    // The new group starts with the current record's values up to the group placeholder; columns
    // further right still add themselves to m_b. Zeroing m_b instead would lose the columns on the
    // left.
    m_b = m_d;
    m_grupSatir = 0;
}

// Runs after a complete row on a sub-group change but in the middle of one on a group change.
// Either way the subtraction takes out just what the current record has added to m_c so far.
void DetayBlogu::AltGrupToplamiYaz(Mod mod)
{
    const QString u = QStringLiteral("  ").leftJustified(std::max(2, int(m_t.size()) - 3), QLatin1Char('.'));
    const bool toplamli = mod != Mod::Toplamsiz && !m_oncekiAltGrup.isEmpty();
    if (toplamli)
        ekle(QLatin1Char(' ') + u + QLatin1Char('.'));
    QString total = toplamSatiri(m_c, true, false);
    if (toplamli) {
        total.replace(0, 12, QString::asprintf("   Adet:%4d", m_altGrupSatir));
        bolerekEkle(total, 255);
        ekle(QString());
    }
    if (mod != Mod::Basliksiz && !m_detail->Eof())
        ekle((QStringLiteral("   Alt Grup : ") + m_altGrup.left(std::max(0, int(m_t.size()) - 6)))
                 .leftJustified(int(m_t.size()) - 1, QLatin1Char('.')));
    m_c = m_d;
    m_altGrupSatir = 0;
}

// Agreeing leaves the column blank and goes on; refusing throws and ends the block. A name
// starting with "3" is left blank without a question.
void DetayBlogu::alanSorusu(const QString &ad)
{
    if (ad.startsWith(QLatin1Char('3')))
        return;
    // Every failing field of the first record is asked about; later records ask only while
    // nothing has been asked yet.
    if (m_satir > 0 && m_soruSoruldu)
        return;
    m_soruSoruldu = true;
    if (!SoruSor(ad + MetniCevir(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"))))
        throw m_detail->fieldNotFound(ad);
}

// Finds the field of the column, adds its amount to the sums and returns its text. A name with a
// "." is a field number counted from 0, so "5." reads Fields(5). An unknown field gives an empty
// text and adds nothing.
QString DetayBlogu::alanDegeri(const QString &ad, int k, bool *sayi, bool *paraBirimi)
{
    Field field;
    QString soruAdi = ad;
    if (ad.contains(QLatin1Char('.'))) {
        soruAdi = QString(ad).remove(QLatin1Char('.'));
        bool ok = false;
        const int n = soruAdi.toInt(&ok);
        if (ok && n >= 0 && n < m_detail->FieldCount())
            field = m_detail->Fields(n);
    } else {
        field = m_detail->FindField(ad);
    }
    if (!field.isValid()) {
        alanSorusu(soruAdi);
        return {};
    }
    *sayi = detaySayiAlani(field);
    *paraBirimi = *sayi && field.def().currency;
    m_paraBirimi[k] = *paraBirimi;
    QString value = alanMetni(field);
    if (saatAdi(ad)) {
        const QDateTime dt = tarihSaatOku(value);
        if (dt.isValid())
            value = dt.toString(QStringLiteral("HH:mm"));
    }
    // The amount is read back from the displayed text, so a text that is no number raises
    // EConvertError here. An empty one is skipped.
    if (*sayi && !value.isEmpty()) {
        const double x = sayiyaOku(value);
        if (m_muhasebe) {
            const Field kodu = m_detail->FindField(QStringLiteral("KODU"));
            if (kodu.isValid() && alanMetni(kodu).size() == 3) {
                m_a[k] += x;
                m_b[k] += x;
            }
        } else {
            m_a[k] += x;
            m_b[k] += x;
            m_c[k] += x;
            m_d[k] = x;
        }
    }
    return value;
}

// Takes the marks off the placeholder step by step until the field name is left: "[~2TUTAR]" gives
// up its 2 as the number of decimals, becomes a "+" column, is aligned to the right and reads
// TUTAR.
QString DetayBlogu::sutunDegeri(YerTutucu &y, int k, Hizalama *hizalama, QString *anahtar, bool *grup, bool *altGrup)
{
    bool carp = false, bol = false;
    y.milyonIsaretleriniAl(&carp, &bol);
    const bool siraNo = y.karakter(3) == QLatin1Char('#');
    if (y.karakter(2) == QLatin1Char('^')) {
        *grup = m_grupVar = true;
        y.bosalt(2);
    } else if (y.karakter(2) == QLatin1Char('_')) {
        *altGrup = m_altGrupVar = true;
        y.bosalt(2);
    }
    const SutunTuru tur(y);

    int ondalik = 0;
    const QChar isaret = y.karakter(2);
    if (isaret == QLatin1Char('~') || isaret == QLatin1Char('|')) {
        if (y.karakter(3).isDigit()) {
            ondalik = y.karakter(3).digitValue();
            y.bosalt(3);
        }
        y.t[1] = isaret == QLatin1Char('~') ? QLatin1Char('+') : QLatin1Char('>');
    }
    if (tur.hesaplanan)
        ondalik = 2;
    if (isaret == QLatin1Char('$') || isaret == kEuro)
        ondalik = 2;
    if (QStringLiteral(">+$€").contains(y.karakter(2))) {
        *hizalama = Hizalama::Sag;
        y.bosalt(2);
    } else if (y.karakter(2) == QLatin1Char(':')) {
        *hizalama = Hizalama::Orta;
        y.bosalt(2);
    }

    QString value;
    bool sayi = false, paraBirimi = false;
    if (siraNo) {
        value = QString::number(m_siraNo + 1);
    } else if (tur.kumulatif) {
        // A running difference for the narrowest level in use: with the sums of columns v and w at
        // 500 and 300 the row shows 200. The column's own sum is overwritten, because adding would
        // count earlier rows twice. Both columns must stand further left, since an amount enters
        // the sums only when its placeholder is reached.
        for (auto *v : {&m_a, &m_b, &m_c})
            (*v)[k] = deger(*v, tur.v) - deger(*v, tur.w);
        value = duzSayiMetni(m_altGrupVar ? m_c[k] : m_grupVar ? m_b[k] : m_a[k]);
        sayi = true;
    } else if (tur.hesaplanan) {
        // m_d is zeroed for each row and filled from left to right, so a computed column sees only
        // the columns before it and one further right counts as 0. "[+&03*04]" with 5 and 20 in
        // those columns gives 100; dividing by 0 gives 0.
        const double v = deger(m_d, tur.v), w = deger(m_d, tur.w);
        double x = 0;
        switch (tur.islem.unicode()) {
        case '+': x = v + w; break;
        case '-': x = v - w; break;
        case '*': x = v * w; break;
        case '/': x = w == 0 ? 0 : v / w; break;
        default: break;
        }
        m_d[k] = x;
        m_a[k] += x;
        m_b[k] += x;
        m_c[k] += x;
        value = duzSayiMetni(x);
        sayi = true;
    } else {
        QString ad = y.t;
        ad.remove(QLatin1Char(' '));
        const qsizetype colon = ad.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            ad.remove(colon, 2);
        value = alanDegeri(ad, k, &sayi, &paraBirimi);
    }

    if (sayi) {
        if (carp || bol)
            value = milyonUygula(value, carp, bol);
        if (paraBirimi || tur.hesaplanan)
            ondalik = 2;
        if (!value.isEmpty()) {
            const double x = sayiyaOku(value);
            value = SayiBicimle(x, ondalik);
            if (tur.hesaplanan && tur.borcAlacak)
                value += borcAlacakEki(x);
        }
    }
    *anahtar = value;
    return value;
}

// The row is returned rather than inserted, so a group change found halfway can still put its
// totals and heading above it.
QString DetayBlogu::satirUret()
{
    QString line = m_t;
    std::fill(m_d.begin(), m_d.end(), 0.0);
    int k = 0;
    for (YerTutucu y = ilkYerTutucu(line); y.bulundu(); y = ilkYerTutucu(line)) {
        ++k;
        Hizalama hizalama = Hizalama::Sol;
        QString anahtar;
        bool grup = false, altGrup = false;
        const QString value = sutunDegeri(y, k, &hizalama, &anahtar, &grup, &altGrup);
        degeriYerlestir(line, y, value, hizalama);
        // The sub-group ends with its group, so its totals come first; its next heading waits
        // until the row is complete. Clearing m_oncekiAltGrup lets kayitlariUret write that
        // heading even if the new group begins with the same sub-group key.
        if (grup && anahtar != m_oncekiGrup) {
            if (m_altGrupVar && m_altGrupSatir > 0)
                AltGrupToplamiYaz(Mod::Basliksiz);
            GrupToplamiYaz(anahtar);
            if (m_altGrupVar)
                m_oncekiAltGrup.clear();
        }
        if (grup)
            m_oncekiGrup = anahtar;
        if (altGrup)
            m_altGrup = anahtar;
    }
    return line;
}

void DetayBlogu::kayitlariUret()
{
    // Read once for the block rather than for every record.
    m_fontaGoreKoyu = !m_detail->Eof() && fontaGoreKoyu();
    while (!m_detail->Eof()) {
        QString line = satirUret();
        // No row in the group yet means that satirUret has already written the sub-group's totals,
        // or that this is the first record; only the heading is due.
        if (m_altGrupVar && m_altGrup != m_oncekiAltGrup) {
            AltGrupToplamiYaz(m_grupSatir == 0 ? Mod::Toplamsiz : Mod::Normal);
            m_oncekiAltGrup = m_altGrup;
        }
        ++m_siraNo;
        if (m_fontaGoreKoyu) {
            const Field font = m_detail->FindField(QStringLiteral("Font"));
            if (font.isValid() && !font.IsNull() && font.AsInteger() == 1)
                line = koyuYaz(line);
        }
        bolerekEkle(line);
        ++m_satir;
        ++m_grupSatir;
        ++m_altGrupSatir;
        m_detail->Next();
    }
}

void DetayBlogu::kapanisiYaz(int suslu, int enAzSatir)
{
    // m_d still holds the last record, which the closing totals must include; without the zeros
    // toplamSatiri would subtract it.
    std::fill(m_d.begin(), m_d.end(), 0.0);
    if (m_altGrupVar && m_altGrupSatir > 0)
        AltGrupToplamiYaz(Mod::Normal);
    GrupToplamiYaz(QString());

    const int e = eKonumu();
    const QString kural = e >= 0 ? QString(std::max(0, e - 1), QLatin1Char('='))
                                 : QString(std::max(0, suslu), QLatin1Char(' '))
                                       .leftJustified(std::max(0, int(m_t.size()) - 2), QLatin1Char('='));
    ekle(QLatin1Char(' ') + kural + QLatin1Char('='));

    // Sums of 500 in column 3 and 300 in column 4 give 200 in column 5 and 0 in column 6, whatever
    // the records had added there.
    if (MizanFarkAlarakHesapla && m_mizan) {
        m_a[5] = std::max(0.0, m_a[3] - m_a[4]);
        m_a[6] = std::max(0.0, m_a[4] - m_a[3]);
    }
    bolerekEkle(toplamSatiri(m_a, false, true), 255);

    // Only records count, not headings or totals: "}20" with 12 records adds 8 blank lines.
    for (int n = m_satir; n < enAzSatir; ++n)
        ekle(QString());
    if (!m_kayitDizayni && PCParamGetir(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                        QStringLiteral("1")) == QLatin1String("1")) {
        ekle(QString());
        ekle(QStringLiteral(" _______________"));
        ekle(MetniCevir(QStringLiteral(" Listelenen")) + QString::asprintf("%5d", m_satir));
    }
}

// Sets the page headings and the condition text, and makes the line a single blank that
// ends the block. Returns the line without what followed "}" and the minimum height.
QString blokuHazirla(QStringList &lines, int &i, const QString &designName, int *enAzSatir)
{
    QString s = lines[i];
    const qsizetype kapanis = s.indexOf(QLatin1Char('}'));
    // Both characters must be digits: "}20" asks for 20 lines, "}5" for no minimum.
    const QString sonrasi = s.mid(kapanis + 1, 2);
    *enAzSatir = sonrasi.size() == 2 && sonrasi[0].isDigit() && sonrasi[1].isDigit() ? sonrasi.toInt() : 0;
    s.truncate(kapanis + 1);

    // These globals are the page headings that the line printer channel passes on. They are taken
    // before the condition text goes in, or a block on the first line would take that text for a
    // heading.
    DokumBaslik1 = i >= 2 ? lines[i - 2] : QString();
    DokumBaslik2 = i >= 1 ? lines[i - 1] : QString();

    const QString upper = designName.toUpper();
    if ((upper.contains(QLatin1String(".RPR")) || upper.contains(QLatin1String(".LST"))) && !RaporKosullari.isEmpty()) {
        RaporKosullari = (QLatin1Char(' ') + RaporKosullari.trimmed()).left(std::max<qsizetype>(0, s.size() - 1));
        const int at = std::max(0, i - 2);
        lines.insert(at, RaporKosullari);
        lines.insert(at + 1, QString());
        i += 2;
    }
    lines[i] = QStringLiteral(" ");
    return s;
}

// Switches the detail data set's controls off while the block is produced; afterwards it
// stands on its first record with its controls on again, also after an error.
class KontrolKapali {
public:
    explicit KontrolKapali(DataSet *ds)
        : m_ds(ds)
    {
        // First comes before DisableControls: if it throws, no destructor runs and the controls
        // would stay off.
        m_ds->First();
        m_ds->DisableControls();
    }
    ~KontrolKapali()
    {
        m_ds->First();
        m_ds->EnableControls();
    }

private:
    DataSet *m_ds;
};

} // namespace

void DetayBlokunuUret(QStringList &lines, int &i, const QString &designName, DataSet *header, DataSet *detail)
{
    Q_UNUSED(header);
    if (i < 0 || i >= lines.size())
        return;
    const QString satir = lines[i];
    if (satir.isEmpty() || !satir.contains(QLatin1Char('{')) || !satir.contains(QLatin1Char('}')))
        return;
    int enAzSatir = 0;
    // The line is blanked before the check for a dataset, so without one a blank line is left
    // instead of raw placeholders.
    const QString s = blokuHazirla(lines, i, designName, &enAzSatir);
    if (!detail)
        return;

    QString t = s;
    const int suslu = int(t.indexOf(QLatin1Char('{')));
    t.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
    DetayBlogu blok(lines, i, designName, detail, t);
    KontrolKapali kapali(detail);
    blok.kayitlariUret();
    // Relies on the dataset standing at its end, which keeps the group and sub-group totals from
    // writing another heading.
    blok.kapanisiYaz(suslu, enAzSatir);
}
