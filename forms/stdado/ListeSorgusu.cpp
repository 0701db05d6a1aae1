/*
 * Turns the filter boxes, the tab and extra conditions and the dataset's properties into one
 * SELECT text. listeSorgusuKur asks kutuKosulu for each column's condition, wraps that of a lookup
 * field in a subselect and joins the parts with AND. kutuKosulu first splits off the operator,
 * then writes the value by the field's type. No state is kept between calls and no query is run:
 * the result carries the statement, its WHERE part, the row limit and the boxes that were refused.
 */
#include "stdado/ListeSorgusu.h"

#include "db/SqlDialect.h"
#include "stdado/TarihMetni.h"

namespace {

bool ayniAd(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Takes the operator off the entry: a two-character one first, then a one-character one,
// which replaces it. Returns it between blanks, or empty.
QString islecAyir(QString &metin)
{
    QString islec;
    for (const char *iki : {">=", "<=", "<>"}) {
        if (metin.startsWith(QLatin1String(iki))) {
            islec = QLatin1String(iki);
            metin.remove(0, 2);
            break;
        }
    }
    // Runs after a two-character match too. ">=5" leaves "5", so ">=" stays; "<>=5" leaves "=5",
    // so "=" takes the place of "<>".
    if (!metin.isEmpty() && QStringLiteral("<=>").contains(metin.at(0))) {
        islec = metin.left(1);
        metin.remove(0, 1);
    }
    return islec.isEmpty() ? QString() : QLatin1Char(' ') + islec + QLatin1Char(' ');
}

bool tamSayiAlani(TFieldType t)
{
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
           t == TFieldType::ftBoolean;
}

bool ondalikAlan(TFieldType t)
{
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency;
}

bool tarihAlani(TFieldType t)
{
    return t == TFieldType::ftDate || t == TFieldType::ftDateTime || t == TFieldType::ftTimeStamp;
}

QString tarihSaatLiterali(const SqlDialect &dialect, const QDateTime &dt)
{
    // The SQL Server text stops at minutes, so seconds of the value are dropped.
    if (dialect.engine() == DbEngine::SqlServer)
        return QLatin1Char('\'') + dt.toString(QStringLiteral("MM.dd.yyyy HH:mm")) + QLatin1Char('\'');
    return dialect.dateTimeLiteral(dt);
}

// The name the condition compares: the field itself, a lookup field's result field, or
// "KODU" for the column "HESAPKODU" of another kind.
QString sqlAlanAdi(const ListeKolonu &kolon)
{
    // Reads alan unchecked. kutuKosulu returns before this call when the column has no field, and
    // listeSorgusuKur calls it only after a condition came back.
    const FieldDef &f = *kolon.alan;
    if (f.fieldKind == TFieldKind::fkData)
        return f.name;
    if (f.fieldKind == TFieldKind::fkLookup)
        return f.lookupResultField;
    return ayniAd(kolon.alanAdi, "HESAPKODU") ? QStringLiteral("KODU") : f.name;
}

KutuKosulu gecersiz(const QString &neden)
{
    return {KutuKosulu::Gecersiz, {}, neden};
}

} // namespace

KutuKosulu kutuKosulu(const ListeKolonu &kolon, const ListeSorguGirdisi &girdi, const SqlDialect &dialect)
{
    if (kolon.kutuMetni.isEmpty() || !kolon.alan)
        return {};
    QString deger = kolon.kutuMetni;
    QString islec = islecAyir(deger);
    // An operator with nothing behind it, such as ">=", is refused with a reason, whereas an empty
    // box counts as no condition and is not reported.
    if (deger.isEmpty())
        return gecersiz(QStringLiteral("Karşılaştırılacak değer yok."));
    const QString alan = sqlAlanAdi(kolon);
    const QString koseli = SqlDialect::quoteIdentifier(alan);
    const TFieldType tur = kolon.alan->dataType;

    if (tamSayiAlani(tur) || ondalikAlan(tur)) {
        if (islec.isEmpty())
            islec = QStringLiteral(" = ");
        QString sayi;
        bool ok = false;
        if (tamSayiAlani(tur)) {
            const qlonglong n = deger.trimmed().toLongLong(&ok);
            // The number is printed from the parsed value, not copied from the box: "007" becomes
            // 7.
            sayi = QString::number(n);
        } else {
            // "12,5" and "12.5" both give 12.5. With a thousands point, "1.234,5" turns into
            // "1.234.5", which does not parse and is refused.
            const double d = QString(deger.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            sayi = QString::number(d, 'g', 15);
        }
        if (!ok)
            return gecersiz(tamSayiAlani(tur) ? QStringLiteral("Bu sütuna tam sayı giriniz.")
                                              : QStringLiteral("Bu sütuna sayı giriniz."));
        return {KutuKosulu::Var, koseli + QLatin1Char(' ') + islec + sayi, {}};
    }

    if (tarihAlani(tur)) {
        if (islec.isEmpty())
            islec = QStringLiteral(" = ");
        // Length picks the reader, blanks included: up to five characters are compared as date
        // with time, from six on the text must be a whole day.
        if (deger.size() <= 5) {
            QDateTime an;
            if (!TarihSaatOku(deger, &an))
                return gecersiz(QStringLiteral("Tarih okunamadı."));
            return {KutuKosulu::Var, koseli + QLatin1Char(' ') + islec + tarihSaatLiterali(dialect, an), {}};
        }
        QDate gun;
        if (!TarihOku(deger, &gun))
            return gecersiz(QStringLiteral("Tarih okunamadı."));
        // The column may hold a time of day, so it is cut to its first ten ISO characters
        // (yyyy-MM-dd) before comparing. Otherwise "=" on a day would miss a row stamped 15:40
        // that day.
        if (girdi.tarihFiltresiAktif && alan.compare(girdi.tarihAlani, Qt::CaseInsensitive) == 0 &&
            girdi.tarihAlaniSaatIceriyor)
            return {KutuKosulu::Var,
                    QStringLiteral("CAST(CONVERT(NVARCHAR(10),") + koseli + QStringLiteral(",126) AS DATETIME) ") + islec +
                        dialect.dateLiteral(gun),
                    {}};
        return {KutuKosulu::Var, koseli + QLatin1Char(' ') + islec + dialect.dateLiteral(gun), {}};
    }

    // Searches both name columns for the text at any position, not as a prefix; the operator split
    // off above plays no part in this condition.
    if (girdi.madi2Var && girdi.isimleriBirlikteAra && ayniAd(alan, "MADI1")) {
        const QString aranan = SqlDialect::quoteText(QLatin1Char('%') + deger + QLatin1Char('%'));
        return {KutuKosulu::Var,
                QStringLiteral("((MADI1 LIKE ") + aranan + QStringLiteral(") OR (MADI2 LIKE ") + aranan +
                    QStringLiteral("))"),
                {}};
    }
    if (islec.isEmpty())
        return {KutuKosulu::Var, koseli + QStringLiteral("  LIKE ") + SqlDialect::quoteText(deger + QLatin1Char('%')), {}};
    return {KutuKosulu::Var, koseli + QLatin1Char(' ') + islec + SqlDialect::quoteText(deger), {}};
}

QString siralamaAlani(const QList<ListeKolonu> &kolonlar)
{
    QString alan;
    for (const ListeKolonu &k : kolonlar)
        if (k.siralama)
            alan = ayniAd(k.alanAdi, "HESAPKODU") ? QStringLiteral("KODU") : k.alanAdi;
    return alan;
}

ListeSorgusu listeSorgusuKur(const ListeSorguGirdisi &girdi, const SqlDialect &dialect)
{
    ListeSorgusu sonuc;
    QStringList kosullar;
    for (const ListeKolonu &kolon : girdi.kolonlar) {
        const KutuKosulu k = kutuKosulu(kolon, girdi, dialect);
        if (k.durum == KutuKosulu::Gecersiz)
            sonuc.gecersizKutular.append({kolon.alanAdi, k.neden});
        if (k.durum != KutuKosulu::Var)
            continue;
        const FieldDef &f = *kolon.alan;
        // A lookup field's value lives in another table, so its condition moves into a subselect
        // there and the key field is matched with IN. Other kinds have no column to compare,
        // except the one read as KODU; their conditions are dropped without being listed as
        // refused.
        if (f.fieldKind == TFieldKind::fkData)
            kosullar << k.kosul;
        else if (f.fieldKind == TFieldKind::fkLookup)
            kosullar << QLatin1Char('(') + f.keyFields + QStringLiteral(" IN (SELECT ") + f.lookupKeyFields +
                            QStringLiteral(" FROM ") + kolon.aramaTablosu + QStringLiteral(" WHERE ") + k.kosul +
                            QStringLiteral("))");
        else if (ayniAd(sqlAlanAdi(kolon), "KODU"))
            kosullar << k.kosul;
    }
    if (!girdi.tabFiltresi.isEmpty())
        kosullar << girdi.tabFiltresi;
    const QString kosul = kosullar.join(QStringLiteral(" AND "));

    // Skips empty parts, so that no AND is left without a condition on one side.
    const auto ekle = [&sonuc](const QString &parca) {
        if (parca.isEmpty())
            return;
        sonuc.allFilter = sonuc.allFilter.isEmpty() ? parca : sonuc.allFilter + QStringLiteral(" AND ") + parca;
    };
    sonuc.allFilter = girdi.eFilter;
    ekle(kosul);
    // The brackets keep an OR inside the extra condition from reaching over the parts joined
    // before it.
    if (!girdi.ekFiltre.isEmpty())
        ekle(QLatin1Char('(') + girdi.ekFiltre + QLatin1Char(')'));
    // Looks at the box and tab conditions alone: eFilter and the extra condition leave the limit
    // in place.
    sonuc.eTop = kosul.isEmpty() ? QString::number(girdi.standartKayitSayisi) : QString();

    QString &s = sonuc.komut;
    s = girdi.eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!sonuc.eTop.isEmpty())
        s += QStringLiteral("TOP ") + sonuc.eTop + QLatin1Char(' ');
    const QString tablo = SqlDialect::quoteIdentifier(girdi.eTableName);
    s += girdi.eColumns.isEmpty() ? QStringLiteral(" * FROM ") + tablo : girdi.eColumns + QStringLiteral(" FROM ") + tablo;
    if (!sonuc.allFilter.isEmpty())
        s += QStringLiteral(" WHERE ") + sonuc.allFilter;
    const QString siralama = siralamaAlani(girdi.kolonlar);
    // The column marked in the grid wins; eOrder counts only while no column is marked.
    if (!siralama.isEmpty())
        s += QStringLiteral(" ORDER BY ") + siralama + QLatin1Char(' ');
    else if (!girdi.eOrder.isEmpty())
        s += QStringLiteral(" ORDER BY ") + girdi.eOrder + QLatin1Char(' ');
    return sonuc;
}
