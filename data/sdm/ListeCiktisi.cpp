/*
 * Prints a list from a text design. ListeCiktisiAl first settles the global CiktiTuru, then
 * handles the cases that do not need the design's lines, and otherwise reads the lines, expands
 * them in place and sends them to the chosen channel. SQL embedded in the design can replace the
 * detail dataset on the way, and the channel then receives the replacement. The channel choice
 * reads CiktiTuru, so the type must be settled before it.
 */
#include "sdm/ListeCiktisi.h"

#include "db/DataSet.h"
#include "dataset/TDDSet.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/ListeYorumlayici.h"
#include "sdm/Messages.h"
#include "sdm/PrinterCommands.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/TasarimMetni.h"
#include "sdm/UygulamaBileseni.h"

#include <QDir>
#include <QWidget>

namespace {

// A line containing fifteen ">" announces that the next line of the design is SQL.
const QString &sqlIsareti()
{
    static const QString marker(15, QLatin1Char('>'));
    return marker;
}

// The extra condition of the open query form, when one is open.
QString sorguFormununEkSQLi()
{
    // A form without the EkSQL property gives an empty text as well, which means no extra
    // condition.
    const QWidget *form = UygulamaBileseni(QStringLiteral("FFilitre"));
    return form ? form->property("EkSQL").toString() : QString();
}

// Blank or non-numeric text counts as 0, which the invoice setting below treats as the screen.
int sayiVeyaSifir(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Without an installed prompt the password counts as refused.
bool tasarimSifresiVerildi()
{
    const auto &sor = formKancalari().islemSifresi;
    return sor && sor(QStringLiteral("Liste Çıktı Tasarımı"));
}

} // namespace

void CiktiTurunuAyarla(const QString &DesignFile)
{
    if (!DesignFile.toUpper().contains(QLatin1String(".RPF")))
        return;
    // For .RPF designs only type 9 survives; any other earlier choice goes back to 0.
    if (CiktiTuru != 9)
        CiktiTuru = 0;
    // On the POS kind the setting defaults to "1", so type 9 applies unless the setting holds
    // something else.
    if (ProgramTuru == ProgramTuruPos &&
        ParamGetir(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
                   QStringLiteral("1")) == QLatin1String("1"))
        CiktiTuru = 9;
}

ListeKanali ListeKanaliSec(const QString &DesignFile)
{
    const QString name = DesignFile.toUpper();
    // These three designs ignore CiktiTuru and follow their own printer setting; a number outside
    // 0 to 4 gives no channel.
    if (name.contains(QLatin1String("TCIN.RPF")) || name.contains(QLatin1String("FFATURA.RPF")) ||
        name.contains(QLatin1String("OZFAT.RPF"))) {
        const int fatura = sayiVeyaSifir(PCParamGetir(
            QStringLiteral("Printer"), QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
            QStringLiteral("0")));
        switch (fatura) {
        case 0:
        case 2: return ListeKanali::Ekran;
        case 1: return ListeKanali::Dos;
        case 3: return ListeKanali::Excel;
        case 4: return ListeKanali::Dosya;
        default: return ListeKanali::Yok;
        }
    }
    const bool kayit = name.contains(QLatin1String(".RPF"));
    switch (CiktiTuru) {
    case 0: return ListeKanali::Ekran;
    // With type 1, "X.RPF" goes to the screen and "X.LST" to FastReport.
    case 1: return kayit ? ListeKanali::Ekran : ListeKanali::FastReport;
    case 2: return ListeKanali::Excel;
    case 3: return ListeKanali::Dosya;
    case 5:
        if (kayit)
            return ListeKanali::Yok;
        return name.contains(QLatin1String(".LST")) ? ListeKanali::FastReportTasarimi : ListeKanali::Xml;
    case 9: return ListeKanali::Dos;
    default: return ListeKanali::Yok;
    }
}

QString ListeSorgusunuHazirla(const QString &sql)
{
    QString s = sql;
    // Done before the extra condition is inserted, so a BUGUN inside that condition is left as it
    // is. The match is case-sensitive, as is the one for WHERE.
    s.replace(QLatin1String("BUGUN"), ProgramTarihiSQL());
    const QString ek = sorguFormununEkSQLi();
    if (ek.isEmpty())
        return s;
    const QString inserted = ek + QStringLiteral(" AND ");
    // Each WHERE gets the condition, those of subqueries included. With "B=2", "SELECT * FROM T
    // WHERE A=1" becomes "SELECT * FROM T WHERE B=2 AND A=1".
    for (qsizetype at = s.indexOf(QLatin1String("WHERE")); at >= 0; at = s.indexOf(QLatin1String("WHERE"), at)) {
        // Six is "WHERE" and the blank after it; qMin keeps the position inside the text when
        // WHERE ends it.
        at = qMin(at + 6, s.size());
        s.insert(at, inserted);
        // Stepping over the inserted text keeps the loop from finding a WHERE inside the condition
        // itself and inserting without end.
        at += inserted.size();
    }
    return s;
}

void ListeSatirlariniIsle(QStringList &lines, const QString &DesignFile, DataSet *HeaderData, DataSet *&DetailData)
{
    // The size is read again on each pass because lines are removed inside the loop.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(sqlIsareti())) {
            // With the marker gone, index i is the SQL line. That line is removed too once it has
            // run, so i then stands on the first line after it, which is processed in this same
            // pass.
            lines.removeAt(i);
            if (i >= lines.size())
                break;
            QCalistir(ListeSorgusunuHazirla(lines[i]));
            // The pointer is passed by reference: the lines that follow use this dataset, and so
            // does the caller afterwards.
            DetailData = dataModule().q;
            lines.removeAt(i);
            if (i >= lines.size())
                break;
        }
        YaziciKomutlariniCoz(lines[i]);
        BaslikAlanlariniDoldur(lines[i], DesignFile, HeaderData);
        DetayBlokunuUret(lines, i, DesignFile, HeaderData, DetailData);
    }
}

bool ListeCiktisiAl(const QString &DesignFile, DataSet *HeaderData, DataSet *DetailData, const QString &PrinterName)
{
    const QString name = DesignFile.toUpper();
    CiktiTurunuAyarla(DesignFile);

    // A refused password does not end the call; the design then takes the normal path below.
    if (CiktiTuru == 4 && (name.contains(QLatin1String(".RPF")) || name.contains(QLatin1String(".LST"))) &&
        tasarimSifresiVerildi()) {
        NotePadAc(TsrDosyasi(DesignFile));
        return true;
    }
    // These designs go straight to their channel with an empty line list, as their file is not
    // read as text here. Under other types a .RPR design continues below.
    if (name.contains(QLatin1String(".RPR")) && (CiktiTuru == 1 || CiktiTuru == 2)) {
        QStringList none;
        ListeKanalinaGonder(CiktiTuru == 2 ? ListeKanali::Excel : ListeKanali::FastReport, DesignFile, none,
                            HeaderData, DetailData, PrinterName);
        return true;
    }

    const QString path = TsrDosyasi(DesignFile);
    QStringList lines;
    if (!TasarimSatirlariniOku(path, &lines))
        HataVerFmt(QStringLiteral("%s Form Dosyasi Bulunamadi"), {QDir::toNativeSeparators(path)});

    // Cleared before the lines are processed so that the headings of an earlier list cannot remain
    // for this one.
    DokumBaslik1.clear();
    DokumBaslik2.clear();
    ListeSatirlariniIsle(lines, DesignFile, HeaderData, DetailData);
    // Must come after the lines are processed, because DetailData may now be the dataset of the
    // embedded SQL.
    ListeKanalinaGonder(ListeKanaliSec(DesignFile), DesignFile, lines, HeaderData, DetailData, PrinterName);
    return true;
}
