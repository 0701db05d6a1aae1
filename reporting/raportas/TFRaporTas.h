#pragma once

#include "export/TableFile.h"
#include "formml/FormMLU.h"
#include "raportas/RaporSql.h"
#include "rpr/RprTasarim.h"

#include <QPointer>
#include <QStringList>

class DataGrid;
class QFont;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class TDataSource;
class TDDSet;

// The ad-hoc text report designer: the user writes or builds an SQL statement as line 1
// of the design text MM, runs it into the grid DBG, has a fixed-pitch print template
// generated from the grid's columns and edits it, and saves the whole as an RPR design.
// It also keeps grid layouts with their SQL (RprX/), exports and prints the grid, and
// translates a template's texts into English. Openers show it modally and free it; while
// it exists it is FRaporTas, through which its field chooser reaches it.
class TFRaporTas : public TFormML {
    Q_OBJECT
public:
    explicit TFRaporTas(QWidget *parent = nullptr);
    ~TFRaporTas() override;

    QMenuBar *MainMenu1;
    QToolBar *ToolBar1;
    QComboBox *tableCB;
    QLabel *Label1;           // the ruler over MM
    QPlainTextEdit *MM;
    QMenu *PopupMenu1;
    QLineEdit *EBaslik;
    QLabel *RCLABEL;
    QCheckBox *cb1;           // word wrap of MM
    QCheckBox *CBOto;         // automatic column width of DBG
    TDDSet *q = nullptr;      // made anew for every run
    TDataSource *ds = nullptr;
    DataGrid *DBG = nullptr;

    // Commands (their object names are the names below).
    QAction *RaporSec1, *SQLCalistir1, *SablonOlustur1, *RaporGoster1, *TasarimKaydet1, *DilDegistir1,
        *YeniRapor1, *Kapat1, *KapatSor1, *ListeDegisiklik1, *FontDegistir1, *CiktiEkran1, *CiktiDos1, *XMLKaydet1,
        *OtoGenislik1, *SQLOlustur1, *SatirBirlestir1, *BuyukHarf1;

    // The table named in tableCB.
    QString TabloAdi() const;
    // The design text as lines, and line 1 replaced (or written into an empty text).
    QStringList Satirlar() const;
    void IlkSatiriYaz(const QString &line);
    // The table names of the main connection, views included and system tables left out,
    // in tableCB.
    void TablolariDoldur();

    void RaporSecClick();          // F1: a design file into MM
    void SQLCalistirClick();       // F2: line 1 into the grid
    void SablonOlusturClick();     // F3: the template after the text
    // F4: MM as the user's scratch design (the first 8 characters of the user code in the
    // RPR folder), shown through the query form "TFFilitre", which is given the design's
    // name in its property "RaporAdi" before it shows.
    void RaporGosterClick();
    void TasarimKaydetClick();     // F5: MM into a design file
    void DilDegistirClick();       // F6: the template's texts in English
    void YeniRaporClick();
    void KapatClick();
    void TabloYapisiClick();
    void AlanlariSecClick();
    void SQLOlusturClick();        // the guided sequence
    void SatirBirlestirClick();
    void BuyukHarfClick();
    void ListeDegisiklikClick();
    void FontDegistirClick();
    void CiktiEkranClick();
    void CiktiDosClick();
    void XMLKaydetClick();
    void KapatSorClick();
    void OtoGenislikClick();
    void RefreshColumnsClick();
    void ExcelStdClick();
    void HTMLGonderClick();
    void CorvanaExcelClick();
    void YazdirClick();
    void GridTasarimKaydetClick(); // "Tasarımı Kaydet": grid layout and SQL into RprX/
    void GridTasarimAcClick();     // "Tasarımı Aç"

    // The macro values of this program and session.
    static RaporMakrolari Makrolar();
    // A report title that stays a file of RprX/ (no "/", "\" or "..").
    static bool GridTasarimAdiGecerli(const QString &title);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;

private:
    void sorguyuYenidenYarat();
    void kolonlariYenile();
    bool acikSorguVar() const;
    QString ilkSatir() const;
    void metniKoy(const QStringList &lines);
    // The text's font; the ruler keeps its own face at the same size.
    void ekranFontunuKoy(const QFont &font);
    void gridDisariAktar(TableFileFormat format);
    // One English translation of a template text, asked of the user and kept in the
    // sentence dictionary.
    QString ingilizceCeviri(const QString &text);
    QString dosyaSec(const QString &name, const QString &folder, const QString &filter, bool save,
                     const QString &proposed = {});
    void tasarimDosyasinaYaz(const QString &path);
    void kur();

    RprTasarim m_duzen;   // how the design file last opened was written: its encoding and line ends
    QString m_sonDosya;   // the design file last opened with F1
};

// The designer while it exists.
extern QPointer<TFRaporTas> FRaporTas;
