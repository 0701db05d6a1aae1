/*
 * Small forms built in code, so that tests can open real TFormML windows with known controls,
 * titles and data. The constructors create the controls as children of the form, which lets Qt
 * free them with it. The list form holds its filter as plain text and turns it into a query when
 * it is opened, so a new filter takes effect with the next open.
 */
#pragma once

#include "db/DataSet.h"
#include "formml/FormMLU.h"
#include "opener/ListeFormu.h"
#include "sdm/TFSDM.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace testforms {

// A form with one control of each kind the translation visits.
class TFKart : public TFormML {
    Q_OBJECT
public:
    explicit TFKart(QWidget *parent = nullptr) : TFormML(parent)
    {
        setWindowTitle(QStringLiteral("Kart"));
        auto *layout = new QVBoxLayout(this);
        lblBaslik = new QLabel(QStringLiteral("Müşteri Kartı"), this);
        lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
        lblBilinmeyen = new QLabel(QStringLiteral("Bilinmeyen Metin"), this);
        lblBilinmeyen->setObjectName(QStringLiteral("lblBilinmeyen"));
        BtnPost = new QPushButton(QStringLiteral("&Kaydet"), this);
        // The object name is what findChild looks up, so it has to stay equal to the text the
        // tests search for.
        BtnPost->setObjectName(QStringLiteral("BtnPost"));
        BtnPost->setToolTip(QStringLiteral("Kaydı saklar"));
        cbDurum = new QComboBox(this);
        cbDurum->setObjectName(QStringLiteral("cbDurum"));
        cbDurum->addItems({QStringLiteral("Açık"), QStringLiteral("Kapalı")});
        PC = new QTabWidget(this);
        PC->setObjectName(QStringLiteral("PC"));
        PC->addTab(new QWidget, QStringLiteral("Genel"));
        PC->addTab(new QWidget, QStringLiteral("Detay"));
        // The casts give the braced list one element type; without them the loop can't deduce what
        // it runs over.
        for (QWidget *w : {static_cast<QWidget *>(lblBaslik), static_cast<QWidget *>(lblBilinmeyen),
                           static_cast<QWidget *>(BtnPost), static_cast<QWidget *>(cbDurum), static_cast<QWidget *>(PC)})
            layout->addWidget(w);
    }
    QLabel *lblBaslik;
    QLabel *lblBilinmeyen;
    QPushButton *BtnPost;
    QComboBox *cbDurum;
    QTabWidget *PC;
};

// A dialog whose OK and Cancel buttons end it with their modal results.
class TFOnay : public TFormML {
    Q_OBJECT
public:
    explicit TFOnay(QWidget *parent = nullptr) : TFormML(parent)
    {
        setWindowTitle(QStringLiteral("Onay Formu"));
        BtnPost = new QPushButton(QStringLiteral("&Tamam"), this);
        BtnPost->setObjectName(QStringLiteral("BtnPost"));
        // The form is the connection's context object, so the lambda is dropped when the form is
        // destroyed and can't run on a dead pointer.
        connect(BtnPost, &QPushButton::clicked, this, [this] { done(1); });
    }
    QPushButton *BtnPost;
};

// A list form over table KART: its list dataset is a plain query built from the filter.
class TFKartListesi : public TFormML, public ListeFormu {
    Q_OBJECT
public:
    explicit TFKartListesi(QWidget *parent = nullptr) : TFormML(parent)
    {
        setWindowTitle(QStringLiteral("Kart Listesi"));
        // The connection is read from FSDM while the form is being constructed, so FSDM has to
        // exist by then.
        tDBG.setConnection(FSDM->DB);
        PC = new QTabWidget(this);
        PC->setObjectName(QStringLiteral("PC"));
        PC->addTab(new QWidget, QStringLiteral("Liste"));
        PC->addTab(new QWidget, QStringLiteral("Kayıt"));
    }
    bool GenelListeFormu() const override { return true; }
    QString ListeFiltresi() const override { return eFilter; }
    void ListeFiltresiYaz(const QString &filter) override { eFilter = filter; }
    QString ListeKomutMetni() const override { return tDBG.CommandText(); }
    bool ListeAcik() const override { return tDBG.Active(); }
    bool ListeBos() const override { return tDBG.IsEmpty(); }
    // The command text is emptied after closing, while eFilter stays, so a later ListeyiAc opens
    // with the same filter.
    void ListeyiKapat() override
    {
        tDBG.Close();
        tDBG.setCommandText(QString());
    }
    // With eFilter "KOD=5" the text becomes "SELECT * FROM KART WHERE KOD=5"; with an empty filter
    // there is no WHERE. The filter goes in unchanged and must be a complete SQL condition.
    void ListeyiAc() override
    {
        tDBG.setCommandText(QStringLiteral("SELECT * FROM KART") +
                            (eFilter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + eFilter));
        tDBG.Open();
        // Counted after Open, so an open that throws is not included.
        ++acilis;
    }
    bool ListeDuzenlenebilir() const override { return true; }
    // Only the word is recorded, for a test to read; the dataset stays as it is.
    void ListeDuzenle() override { durum = QStringLiteral("edit"); }
    void ListeEkle() override { durum = QStringLiteral("insert"); }

    DataSet tDBG;
    QString eFilter;
    QString durum = QStringLiteral("browse");
    int acilis = 0;
    QTabWidget *PC;
};

// A plain form named as the login form, which the opener never refuses.
class TFLogin2 : public TFormML {
    Q_OBJECT
public:
    explicit TFLogin2(QWidget *parent = nullptr) : TFormML(parent) { setWindowTitle(QStringLiteral("Giriş")); }
};

} // namespace testforms
