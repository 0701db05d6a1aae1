#include "RehberFixture.h"

#include "db/TCorvanaDB.h"
#include "dbctrls/TDBComboBox.h"
#include "dbctrls/TDBEdit.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "rehber/TFRehber.h"
#include "sdm/Globals.h"
#include "sdm/RaporServisleri.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Rehber : public ::testing::Test {
protected:
    QString deger(const QString &sql) { return p.deger(p.db(), sql); }
    // Selects only these rows of the list (dataset rows).
    void sec(TFRehber &r, const QList<int> &rows)
    {
        r.DBG->clearSelection();
        QItemSelectionModel *selection = r.DBG->view()->selectionModel();
        for (const int row : rows)
            selection->select(r.DBG->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    RehberProgram p;
};

QStringList ogeler(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// The list shows seven columns; a record written through the record page keeps every field,
// the keyword column NOT too, and the address fields take capitals the Turkish way.
TEST_F(Rehber, TheRecordPageWritesEveryFieldAndAddressesInCapitals)
{
    TFRehber &r = p.rehber();
    QStringList shown;
    for (int i = 0; i < r.DBG->columnCount(); ++i)
        if (r.DBG->column(i).visible)
            shown << r.DBG->column(i).caption;
    EXPECT_EQ(r.DBG->columnCount(), 34);
    EXPECT_EQ(shown, (QStringList{"Adı Soyadı", "Firma", "E Mail", "İş Tel", "Cep Tel", "Görevi", "Grubu"}));

    r.tDBG->First();
    r.AYenileExecute();
    auto *adres = r.findChild<TDBEdit *>(QStringLiteral("DBEISADRES2"));
    ASSERT_NE(adres, nullptr);
    adres->setFocus();
    QTest::keyClicks(adres, QStringLiteral("istiklal cad. 5"));
    auto *not_ = r.findChild<TDBEdit *>(QStringLiteral("DBENOT"));
    ASSERT_NE(not_, nullptr);
    not_->setFocus();
    not_->selectAll();
    QTest::keyClicks(not_, QStringLiteral("kucuk harf kalir"));
    r.AKaydetExecute();
    EXPECT_EQ(deger(QStringLiteral("SELECT ISADRES2 FROM REHBER WHERE CEPTEL='05321110001'")),
              QStringLiteral("İSTİKLAL CAD. 5"));
    EXPECT_EQ(deger(QStringLiteral("SELECT [NOT] FROM REHBER WHERE CEPTEL='05321110001'")), QStringLiteral("kucuk harf kalir"));
}

// Missing choice files are written from the built-in items; a group file beside the program is
// taken into OPT/ and read.
TEST_F(Rehber, TheGroupAndGenderListsComeFromTheirChoiceFiles)
{
    QFile grup(p.path(QStringLiteral("TelGrup.txt")));
    ASSERT_TRUE(grup.open(QIODevice::WriteOnly));
    grup.write("KONUK\r\nTEDARİKÇİ\r\n");
    grup.close();
    TFRehber &r = p.rehber();
    EXPECT_EQ(ogeler(r.cbCinsiyeti), (QStringList{"Bay", "Bayan"}));
    EXPECT_EQ(p.dosya(QStringLiteral("OPT/Cins.txt")), QStringLiteral("Bay\r\nBayan\r\n"));
    EXPECT_EQ(ogeler(r.cbGrubu), (QStringList{"KONUK", "TEDARİKÇİ"}));
    EXPECT_EQ(ogeler(r.cbYazisma), (QStringList{"EV", "IS", "EMAIL"}));

    // The group button opens the list in the editor and reads it again.
    p.kayitlariSil();
    r.SpeedButton1->click();
    EXPECT_EQ(p.editor(), QStringList{OPTKlasoruGetir() + QStringLiteral("TelGrup.txt")});
}

// The import adds each account whose title is no name yet, once; a person without a name
// does not stop it.
TEST_F(Rehber, ImportingTheAccountsTwiceAddsThemOnceEvenBesideANamelessPerson)
{
    p.db().Execute(QStringLiteral("CREATE TABLE QMUH_HESAP (UNVANI VARCHAR(100), ADRES1 VARCHAR(50), ADRES2 VARCHAR(50), "
                                  "EMAIL VARCHAR(50), GSM VARCHAR(20), FAX VARCHAR(20), TEL1 VARCHAR(20), TEL2 VARCHAR(20), "
                                  "GRUBU VARCHAR(10), STATUSU VARCHAR(20))"));
    p.db().Execute(QStringLiteral("INSERT INTO QMUH_HESAP VALUES ('Ayşe Yılmaz', 'A1', NULL, NULL, '0500', NULL, NULL, NULL, "
                                  "NULL, NULL), ('Deniz Turizm', 'Kordon 1', 'İzmir', 'info@deniz.example', '0532', '0232', "
                                  "'0232 1', NULL, 'ACENTA', 'AKTİF'), (NULL, 'adsız', NULL, NULL, NULL, NULL, NULL, NULL, "
                                  "NULL, NULL)"));
    p.kisi({}, QStringLiteral("05329990000"));
    TFRehber &r = p.rehber();
    EXPECT_FALSE(r.MCari->isVisible()) << "the hotel program has no accounting accounts";
    const QString sayi = QStringLiteral("SELECT COUNT(*) FROM REHBER");
    EXPECT_EQ(deger(sayi), QStringLiteral("4"));
    r.MCariClick();
    EXPECT_EQ(deger(sayi), QStringLiteral("5"));
    EXPECT_EQ(deger(QStringLiteral("SELECT ISADRES || '/' || ISADRES2 || '/' || ISADRES3 || '/' || GRUBU || '/' || ISFAXNO "
                                   "FROM REHBER WHERE ADISOYADI='Deniz Turizm'")),
              QStringLiteral("Kordon 1/İzmir/AKTİF/ACENTA/0232"));
    EXPECT_EQ(r.tDBG->RecordCount(), 5) << "the list is opened again";
    r.MCariClick();
    EXPECT_EQ(deger(sayi), QStringLiteral("5"));

    ProgramTuru = ProgramTuruMuhasebe;
    r.hide();
    r.show();
    EXPECT_TRUE(r.MCari->isVisible());
    ProgramTuru = ProgramTuruOtel;
}

// A mail to the selected rows, last to first: rows without an address are left out, one that
// holds no address is named, and nothing in a field reaches the link as its syntax.
TEST_F(Rehber, MailGoesToTheAddressesOfTheSelectedRowsEncoded)
{
    p.kisi(QStringLiteral("Yanlış"), {}, QStringLiteral("adres yok"));
    TFRehber &r = p.rehber();
    sec(r, {0, 2});
    r.F4EMailAt1Click();
    EXPECT_EQ(p.acici(), QStringList{QStringLiteral("mailto:ayse@example.com;")});

    p.kayitlariSil();
    r.DBG->selectAll();
    r.F4EMailAt1Click();
    EXPECT_EQ(p.acici(), QStringList{QStringLiteral("mailto:sukru@example.com;ayse@example.com;")});
    EXPECT_EQ(p.sink().messages().last(), QStringLiteral("E-posta adresi olmadığı için alınmayanlar: adres yok"));

    // The record's own button: its address and the user's name as the body.
    p.kayitlariSil();
    p.fsdm().UserName = QStringLiteral("Şükrü & Co");
    r.tDBG->First();
    r.tDBG->Edit();
    r.tDBG->FieldByName(QStringLiteral("EMAIL")).setValue(QStringLiteral("ali&body=x@example.com"));
    r.tDBG->Post();
    r.btnEMailClick();
    EXPECT_EQ(p.acici(), QStringList{QStringLiteral("mailto:ali%26body%3Dx@example.com?body=%C5%9E%C3%BCkr%C3%BC%20%26%20Co")});
}

// The web button opens web pages only.
TEST_F(Rehber, TheWebButtonOpensWebPagesOnly)
{
    TFRehber &r = p.rehber();
    struct Case {
        const char *fault;
        QString web;
        QString opens;
    };
    const Case cases[] = {
        {"an address without a scheme not opened as a page", "www.example.com", "http://www.example.com"},
        {"a script handed to the opener", "javascript:alert(1)", {}},
        {"a local file handed to the opener", "file:///etc/passwd", {}},
    };
    for (const Case &c : cases) {
        p.kayitlariSil();
        p.sink().clear();
        r.tDBG->First();
        r.tDBG->Edit();
        r.tDBG->FieldByName(QStringLiteral("WEB")).setValue(c.web);
        r.tDBG->Post();
        r.btnWebClick();
        if (c.opens.isEmpty()) {
            EXPECT_TRUE(p.acici(300).isEmpty()) << c.fault;
            ASSERT_EQ(p.sink().messages().size(), 1) << c.fault;
            EXPECT_TRUE(p.sink().messages().first().startsWith(QStringLiteral("Yalnızca http ve https adresleri açılır: ")))
                << c.fault;
        } else {
            EXPECT_EQ(p.acici(), QStringList{c.opens}) << c.fault;
        }
    }
}

// Labels and envelopes run their design over the list once confirmed.
TEST_F(Rehber, LabelsAndEnvelopesRunTheirDesignOverTheList)
{
    ParamYaz(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    TFRehber &r = p.rehber();
    // Without the reporting library the service says that it is not available.
    p.sink().clear();
    r.ekEtiketBas1->trigger();
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Fast Report çıktısı bu programda kullanılamıyor.")});

    QStringList runs;
    RaporServisleri services;
    services.yazdir = [&](const QString &fileName, const RaporVeriKumeleri &data, bool printAtOnce, bool mail) {
        runs << fileName;
        EXPECT_EQ(data[0], r.tDBG);
        EXPECT_FALSE(printAtOnce || mail);
    };
    RaporServisleriniKaydet(services);
    r.ekEtiketBas1->trigger();
    r.KkZarfBas1->trigger();
    p.sink().answer(OnayCevabi::Hayir);
    r.BykZarfBas1->trigger();
    r.BykZarfBas1->trigger();
    RaporServisleriniKaydet({});
    EXPECT_EQ(runs, (QStringList{"Etiket.FR3", "KZarf.FR3", "BZarf.FR3"}));
}

// Ctrl+Shift+F11 on a list form finds the address book by its class name and opens it modally,
// once: the key does not come back to the list form when the address book closes.
TEST_F(Rehber, CtrlShiftF11OnAListFormOpensTheAddressBookOnce)
{
    TFRehber &r = p.rehber();
    QStringList opened;
    for (int i = 0; i < 2; ++i)
        SonrakiModaliCevapla([&](QDialog &d) {
            opened << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char('/') + d.objectName() +
                          QLatin1Char('/') + d.windowTitle();
            d.done(mrCancel);
        });
    r.activateWindow();
    QTest::keyClick(r.focusWidget() ? r.focusWidget() : static_cast<QWidget *>(&r), Qt::Key_F11,
                    Qt::ControlModifier | Qt::ShiftModifier);
    BekleyenModalCevaplariniTemizle();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFRehber/FRehber/Rehber")});
    EXPECT_TRUE(p.sink().messages().isEmpty());
}
