#pragma once

#include "stddev/TFStdDev.h"

class QMenu;

// The dictionary editor: the rows of LANGDICT in the setup database. Its menu fills the
// table with the texts of a form or of the data module, exchanges rows with the maker's
// central copy of the dictionary (dbCORVANA), saves and loads the rows as a recordset XML
// file, merges rows whose keys fold alike and translates selected rows online.
class TFLangDict : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLangDict(QWidget *parent = nullptr);

    TDDSet *tServer;   // LANGDICT of the central copy
    QMenu *Diger1;
    QAction *FormdakiKelimeleriEkle1, *SunucudanCevir1, *AnaFormdakiKelimeleriEkle1, *DataModuldekiKelimeleriEkle1,
        *XMLOlarakSakla1, *XMLdenGuncelle1, *FixDictonary1, *SeciliOlanlariCevir1, *SecillikelimelerisunucudaGuncelle1;

    void FormdakiKelimeleriEkle1Click();
    void AnaFormdakiKelimeleriEkle1Click();
    void DataModuldekiKelimeleriEkle1Click();
    void SunucudanCevir1Click();
    void SecillikelimelerisunucudaGuncelle1Click();
    void XMLOlarakSakla1Click();
    void XMLdenGuncelle1Click();
    void FixDictonary1Click();
    void SeciliOlanlariCevir1Click();

    // The file steps of the XML commands once a file name is known.
    void XMLOlarakSakla(const QString &fileName);
    void XMLdenGuncelle(const QString &fileName);

    // The translations the central copy and the local table exchange.
    static const QStringList &AktarilanDiller();

private:
    void yabanciDilGerekli();
    void kelimeEklemeBitti();
    // The bookmarks of the selected rows (the focused row when none is selected).
    QList<TBookmark> seciliSatirlar() const;
    // Opens tServer on the central rows of the key.
    void merkezdekiSatirlar(const QString &tr);
    static void bosCevirileriDoldur(DataSet &from, DataSet &to);
};
