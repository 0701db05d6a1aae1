/*
 * Shows the address book table REHBER as a list with a record page, and offers label printing,
 * SMS, mail, web and account import from it. The constructor declares the fields, derives the grid
 * columns from them, and then builds the page and the menu. The page's edits, drop-downs and memos
 * are bound to the data source dsDBG by field name, so several of them can show the same field.
 * The menu and button handlers work on the shared dataset tDBG: some on its current record, some
 * on the grid's selection, and printing and import on the dataset or table as a whole.
 */
#include "rehber/TFRehber.h"

#include "db/TDataSource.h"
#include "dbctrls/TDBComboBox.h"
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "login/LoginRules.h"
#include "rehber/RehberBaglantilari.h"
#include "rehber/TFSendSMS.h"
#include "sdm/ComboListesi.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryRunners.h"
#include "sdm/RaporServisleri.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// One column of the table, used twice by the constructor: for the dataset's field and for the
// grid's column.
struct Sutun {
    const char *alan;
    TFieldType tur;
    // The text length; 0 for COUNTER and DTARIHI, which are no texts. The grid width is derived
    // from it as well.
    int boy;
    // Empty for OzelKod1 and OzelKod2, whose grid captions then fall back to the field names.
    const char *etiket;
};

// REHBER's columns in the table's order.
const Sutun kSutunlar[] = {
    {"COUNTER", TFieldType::ftAutoInc, 0, "Counter"},
    {"ADISOYADI", TFieldType::ftWideString, 50, "Adı Soyadı"},
    {"DYERI", TFieldType::ftWideString, 15, "D.Yeri"},
    {"BABAADI", TFieldType::ftWideString, 15, "Baba Adı"},
    {"DTARIHI", TFieldType::ftDateTime, 0, "D. Tarihi"},
    {"CINSIYETI", TFieldType::ftWideString, 20, "Cins."},
    {"YAZISMA", TFieldType::ftWideString, 2, "Yazış Adr."},
    {"NOT", TFieldType::ftWideString, 1500, "Notlar"},
    {"FIRMA", TFieldType::ftWideString, 100, "Firma"},
    {"ISADRES", TFieldType::ftWideString, 55, "İş Adresi"},
    {"ISADRES2", TFieldType::ftWideString, 40, "İş Adresi"},
    {"ISADRES3", TFieldType::ftWideString, 20, "İş Adresi 2"},
    {"ISPKODU", TFieldType::ftWideString, 7, "İş PKodu"},
    {"VD", TFieldType::ftWideString, 25, "Vergi D"},
    {"VDNO", TFieldType::ftWideString, 15, "VD No"},
    {"EMAIL", TFieldType::ftWideString, 50, "E Mail"},
    {"ISTEL", TFieldType::ftWideString, 20, "İş Tel"},
    {"ISTEL2", TFieldType::ftWideString, 14, "İş Tel 2"},
    {"ISTEL3", TFieldType::ftWideString, 14, "İş Tel 3"},
    {"ISFAXNO", TFieldType::ftWideString, 14, "İş Fax No"},
    {"CEPTEL", TFieldType::ftWideString, 14, "Cep Tel"},
    {"EVADRES", TFieldType::ftWideString, 40, "Ev Adresi"},
    {"EVADRES2", TFieldType::ftWideString, 40, "Ev Adresi 2"},
    {"EVADRES3", TFieldType::ftWideString, 20, "Ev Adresi 3"},
    {"EVPKODU", TFieldType::ftWideString, 7, "Ev P.Kodu"},
    {"EVTEL", TFieldType::ftWideString, 14, "Ev Tel"},
    {"EVFAX", TFieldType::ftWideString, 14, "Ev Fax"},
    {"GRUBU", TFieldType::ftWideString, 10, "Grubu"},
    {"GOREVI", TFieldType::ftWideString, 15, "Görevi"},
    {"ARACTEL", TFieldType::ftWideString, 14, "Araç Tel"},
    {"NOTLAR", TFieldType::ftWideString, 255, "Notlar 2"},
    {"WEB", TFieldType::ftWideString, 100, "Web Adresi"},
    {"OzelKod1", TFieldType::ftWideString, 15, ""},
    {"OzelKod2", TFieldType::ftWideString, 15, ""},
};

// The list shows these, in this order; the other columns are there, hidden.
const char *const kGorunenler[] = {"ADISOYADI", "FIRMA", "EMAIL", "ISTEL", "CEPTEL", "GOREVI", "GRUBU"};

// The texts cbGrubu is created with; FormShow() then calls the list loader for the same box.
const char *const kGruplar[] = {"VIP",      "TOP VIP",  "BASIN",   "PROTOKOL", "YURTDISI", "YONETICI",   "BLACK",
                                "SAHIBI",   "ÖĞRENCİ",  "ÖĞRETMEN", "İŞADAMI", "MÜHENDİS", "AKADEMISYEN"};

// Named once because the box is loaded from this file and SpeedButton1 opens it for editing.
const QString kGrupDosyasi = QStringLiteral("TelGrup.txt");

// Places the record page's edits and their labels on a grid, row by row.
class Yerlesim {
public:
    // `names` holds the edits' names so far: a field's second edit is named with "_2".
    Yerlesim(QWidget *parent, TDataSource *source, QSet<QString> &names)
        : m_parent(parent), m_source(source), m_names(names), m_grid(new QGridLayout(parent))
    {
    }
    // For placing something that is no field, such as the button row of the business address.
    QGridLayout *grid() const { return m_grid; }

    // An edit of the field in column pair `column` of the current row; upper-case edits
    // take what is typed in capitals (the Turkish way).
    TDBEdit *edit(const char *field, const QString &label, int column = 0, bool upper = false)
    {
        auto *e = new TDBEdit(m_parent);
        QString name = QStringLiteral("DBE") + QString::fromLatin1(field);
        // A field shown twice needs two object names: the second ISTEL edit becomes "DBEISTEL_2",
        // which stays apart from "DBEISTEL2", the edit of the field ISTEL2. There is one suffix
        // only, so a third edit of a field would repeat the second one's name.
        if (m_names.contains(name))
            name += QStringLiteral("_2");
        m_names.insert(name);
        e->setObjectName(name);
        e->setDataSource(m_source);
        e->setDataField(QString::fromLatin1(field));
        // textEdited comes from the user's typing and not from setText(), so showing a record does
        // not by itself turn its stored text into capitals.
        if (upper)
            QObject::connect(e, &QLineEdit::textEdited, e, [e] { BuyukHarfeCevir(e); });
        place(label, e, column);
        return e;
    }
    // A drop-down of the field with its usual texts; `beside` (a button) shares its cell.
    TDBComboBox *combo(const char *name, const char *field, const QString &label, const QStringList &items, int column = 0,
                       QWidget *beside = nullptr)
    {
        auto *c = new TDBComboBox(m_parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(m_source);
        c->setDataField(QString::fromLatin1(field));
        c->addItems(items);
        if (!beside) {
            place(label, c, column);
            return c;
        }
        auto *cell = new QWidget(m_parent);
        // The drop-down takes the spare width through its stretch of 1 and the button keeps its
        // own. Without margins the cell lines up with the plain edits around it. The layout makes
        // `cell` the parent of `beside`, whatever its parent was before.
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(c, 1);
        row->addWidget(beside);
        // The label's buddy is the drop-down and not the container, so a shortcut letter in the
        // label leads to the control that takes input.
        place(label, cell, column, c);
        return c;
    }
    void place(const QString &label, QWidget *w, int column, QWidget *buddy = nullptr)
    {
        auto *l = new QLabel(label, m_parent);
        l->setBuddy(buddy ? buddy : w);
        // Each column pair uses two grid columns: pair 0 puts the label in 0 and the field in 1,
        // pair 1 uses 2 and 3.
        m_grid->addWidget(l, m_row, column * 2);
        m_grid->addWidget(w, m_row, column * 2 + 1);
    }
    // edit() and combo() stay on the current row, so a caller that places fields singly has to
    // move on itself; rows() does it after each pair.
    void nextRow() { ++m_row; }
    int row() const { return m_row; }

    // A field of a row: its edit and label; `upper` as edit() has it.
    struct Alan {
        const char *field = nullptr;   // none: the place stays empty
        const char *label = "";
        bool upper = false;
    };
    // Rows of two fields each, one row after the other.
    void rows(std::initializer_list<std::array<Alan, 2>> fields)
    {
        for (const auto &row : fields) {
            // An empty Alan has no field and leaves its half of the row free, while the row is
            // still counted.
            for (int column = 0; column < 2; ++column)
                if (row[size_t(column)].field)
                    edit(row[size_t(column)].field, QString::fromUtf8(row[size_t(column)].label), column,
                         row[size_t(column)].upper);
            nextRow();
        }
    }

private:
    QWidget *m_parent;
    TDataSource *m_source;
    // Refers to the caller's set, so that several placers on one page name their edits together;
    // the set must outlive the placer.
    QSet<QString> &m_names;
    // Created on the parent, so it becomes that widget's layout and belongs to it. The parent must
    // not have a layout already.
    QGridLayout *m_grid;
    int m_row = 0;
};

// The underscore is needed because `not` is an operator word in C++. The memo gets its name from
// the caller, apart from the "DBE" names of the edits.
TDBMemo *not_(QWidget *parent, TDataSource *source, const char *name, const char *field)
{
    auto *m = new TDBMemo(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setDataSource(source);
    m->setDataField(QString::fromLatin1(field));
    return m;
}

// The object name is set separately from the caption, so the action can be found by a name that
// does not change with the text.
QAction *menuEylemi(QMenu *menu, const char *name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Fields come before columns, because a column takes its caption, editor and width from the
// field's definition.
TFRehber::TFRehber(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FRehber"));
    setWindowTitle(QStringLiteral("Rehber"));

    tDBG->eTableName = QStringLiteral("REHBER");
    QHash<QString, FieldDef> alanlar;
    for (const Sutun &s : kSutunlar) {
        FieldDef &f = tDBG->AddField(QString::fromLatin1(s.alan), s.tur, s.boy);
        f.displayLabel = QString::fromUtf8(s.etiket);
        // The copy is taken after the label is set, since the captions below are read from it.
        // Looking fields up by name lets the columns follow an order different from the table's.
        alanlar.insert(f.name, f);
    }
    const auto kolon = [&](const char *alan, bool gorunur) {
        // operator[] would insert an empty definition for an unknown name, so each name in
        // kGorunenler must be spelled exactly as in kSutunlar.
        const FieldDef &f = alanlar[QString::fromLatin1(alan)];
        GridColumn c;
        c.fieldName = f.name;
        c.caption = f.displayLabel.isEmpty() ? f.name : f.displayLabel;
        c.visible = gorunur;
        c.editor = GridColumn::defaultEditor(f);
        // Above 40 characters a column gets 180, otherwise 100: FIRMA with 100 characters is wide,
        // ISADRES2 with exactly 40 is narrow.
        c.width = f.size > 40 ? 180 : 100;
        DBG->addColumn(c);
    };
    // The visible columns are added first to fix their order. The second loop adds the rest hidden
    // and skips those already there, so no column appears twice.
    for (const char *alan : kGorunenler)
        kolon(alan, true);
    for (const Sutun &s : kSutunlar)
        if (std::none_of(std::begin(kGorunenler), std::end(kGorunenler),
                         [&](const char *g) { return qstrcmp(g, s.alan) == 0; }))
            kolon(s.alan, false);

    kayitSayfasiniKur();
    menuyuKur();
}

// Builds the page from top to bottom: a summary group, then tabs for the addresses and the notes.
// The placers are local helpers and vanish at the end, while the widgets stay with their Qt
// parents.
void TFRehber::kayitSayfasiniKur()
{
    Panel1->show();
    LC->show();
    auto *sayfa = new QVBoxLayout(LC);

    auto *ozet = new QGroupBox(QStringLiteral("Özet Bilgi"), LC);
    ozet->setObjectName(QStringLiteral("grpOzet"));
    // Shared by the three placers below and therefore declared before them. GOREVI, ISTEL, CEPTEL
    // and EMAIL appear in the summary and again under the business address, where their edits get
    // the "_2" names.
    QSet<QString> adlar;
    Yerlesim o(ozet, dsDBG, adlar);
    o.rows({{{{"ADISOYADI", "Adı Soyadı"}, {"ISTEL", "İş Tel"}}}, {{{"GOREVI", "Görevi"}, {"CEPTEL", "Cep Tel"}}}});
    cbCinsiyeti = o.combo("cbCinsiyeti", "CINSIYETI", QStringLiteral("Cinsiyeti"), {QStringLiteral("Bay"), QStringLiteral("Bayan")});
    cbYazisma = o.combo("cbYazisma", "YAZISMA", QStringLiteral("Yazışma"),
                        {QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")}, 1);
    // The two drop-downs fill both halves of one row, and combo() does not move on by itself.
    o.nextRow();
    QStringList gruplar;
    for (const char *g : kGruplar)
        gruplar << QString::fromUtf8(g);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), ozet);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Grup listesini düzenle"));
    // The width follows the font: the measured text plus 16 pixels, so the button stays small
    // beside the box.
    SpeedButton1->setFixedWidth(SpeedButton1->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    cbGrubu = o.combo("cbGrubu", "GRUBU", QStringLiteral("Grubu"), gruplar, 0, SpeedButton1);
    o.edit("NOT", QStringLiteral("Not"), 1);
    o.nextRow();
    o.rows({{{{"EMAIL", "E&Mail "}, {}}}, {{{"OzelKod1", "ÖzelKod1"}, {"OzelKod2", "Özel Kod2"}}}});
    sayfa->addWidget(ozet);

    auto *sayfalar = new QTabWidget(LC);
    sayfalar->setObjectName(QStringLiteral("pcRehber"));
    // Created without a parent; addTab() below hands it to the tab widget.
    auto *adresler = new QWidget;
    adresler->setObjectName(QStringLiteral("tsAdresler"));
    auto *adresSayfasi = new QVBoxLayout(adresler);
    auto *is = new QGroupBox(QStringLiteral("İş Adresi"), adresler);
    is->setObjectName(QStringLiteral("grpIsAdresi"));
    Yerlesim i(is, dsDBG, adlar);
    // Addresses, codes, telephones and the tax office are typed in capitals.
    i.rows({{{{"FIRMA", "Firma", true}, {"GOREVI", "Görevi", true}}},
            {{{"ISADRES", "Adres", true}, {"ISPKODU", "Posta Kodu", true}}},
            {{{"ISADRES2", "", true}, {"ISTEL", "Tel", true}}},
            {{{"ISADRES3", "", true}, {"ISTEL2", "Tel 2", true}}},
            {{{"ISFAXNO", "Fax", true}, {"ISTEL3", "Tel 3", true}}},
            {{{"CEPTEL", "Cep Tel", true}, {"EMAIL", "E-Mail"}}},
            {{{"VD", "Vergi Dairesi", true}, {"VDNO", "Vergi No", true}}}});
    // Placed without the capitals option, like EMAIL, so the address keeps the case in which it is
    // typed.
    i.edit("WEB", QStringLiteral("Web Adresi"));
    btnWeb = new QPushButton(QStringLiteral("Web"), is);
    btnWeb->setObjectName(QStringLiteral("btnWeb"));
    btnEMail = new QPushButton(QStringLiteral("e-mail"), is);
    btnEMail->setObjectName(QStringLiteral("btnEMail"));
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnWeb);
    dugmeler->addWidget(btnEMail);
    dugmeler->addStretch();
    // edit() left the row unchanged, so the buttons land beside the WEB edit: grid columns 2 and
    // 3, the second pair's place.
    i.grid()->addLayout(dugmeler, i.row(), 2, 1, 2);
    adresSayfasi->addWidget(is);

    auto *ev = new QGroupBox(QStringLiteral("Ev Adresi"), adresler);
    ev->setObjectName(QStringLiteral("grpEvAdresi"));
    Yerlesim e(ev, dsDBG, adlar);
    e.rows({{{{"EVADRES", "Adres", true}, {"EVTEL", "Tel", true}}},
            {{{"EVADRES2", "", true}, {"EVFAX", "Fax", true}}},
            {{{"EVADRES3", "", true}, {"EVPKODU", "Posta Kodu", true}}},
            {{{"ARACTEL", "Araç Tel", true}, {}}}});
    adresSayfasi->addWidget(ev);
    adresSayfasi->addStretch();
    sayfalar->addTab(adresler, QStringLiteral("Adresler"));

    auto *notlar = new QWidget;
    notlar->setObjectName(QStringLiteral("tsNotlar"));
    auto *notSayfasi = new QGridLayout(notlar);
    notSayfasi->addWidget(new QLabel(QStringLiteral("Notlar"), notlar), 0, 0);
    // NOT is also shown as a one-line edit in the summary; both controls are bound to the same
    // field of dsDBG.
    notSayfasi->addWidget(not_(notlar, dsDBG, "DBMemoNOT", "NOT"), 1, 0);
    notSayfasi->addWidget(new QLabel(QStringLiteral("Görüşmeler"), notlar), 0, 1);
    notSayfasi->addWidget(not_(notlar, dsDBG, "DBMemoNOTLAR", "NOTLAR"), 1, 1);
    sayfalar->addTab(notlar, QStringLiteral("Notlar"));
    // The stretch of 1 gives the tabs the height that the summary does not need.
    sayfa->addWidget(sayfalar, 1);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFRehber::SpeedButton1Click);
    connect(btnWeb, &QPushButton::clicked, this, &TFRehber::btnWebClick);
    connect(btnEMail, &QPushButton::clicked, this, &TFRehber::btnEMailClick);
}

// Printing goes into a submenu, while the three function-key commands stand directly in StdMenu.
void TFRehber::menuyuKur()
{
    QMenu *adres = StdMenu->addMenu(QStringLiteral("&1 Adres Yazdır"));
    adres->setObjectName(QStringLiteral("N1AdresYazdr1"));
    ekEtiketBas1 = menuEylemi(adres, "ekEtiketBas1", QStringLiteral("Etiket Bas"));
    KkZarfBas1 = menuEylemi(adres, "KkZarfBas1", QStringLiteral("Küçük Zarf Bas"));
    BykZarfBas1 = menuEylemi(adres, "BykZarfBas1", QStringLiteral("Büyük Zarf Bas"));
    const auto tus = [this](const char *name, const QString &caption, Qt::Key key) {
        QAction *a = StdMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(key));
        // With the window context a key works wherever the focus is in the form's window, not just
        // while the menu has it.
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    F2SMSGnder1 = tus("F2SMSGnder1", QStringLiteral("F2 SMS Gönder"), Qt::Key_F2);
    MCari = tus("MCari", QStringLiteral("F3 Cari Kartları Ekle"), Qt::Key_F3);
    F4EMailAt1 = tus("F4EMailAt1", QStringLiteral("F4 EMail At"), Qt::Key_F4);

    connect(ekEtiketBas1, &QAction::triggered, this, &TFRehber::ekEtiketBas1Click);
    connect(KkZarfBas1, &QAction::triggered, this, &TFRehber::KkZarfBas1Click);
    connect(BykZarfBas1, &QAction::triggered, this, &TFRehber::BykZarfBas1Click);
    connect(F2SMSGnder1, &QAction::triggered, this, &TFRehber::F2SMSGnder1Click);
    connect(MCari, &QAction::triggered, this, &TFRehber::MCariClick);
    connect(F4EMailAt1, &QAction::triggered, this, &TFRehber::F4EMailAt1Click);
}

void TFRehber::FormShow()
{
    // The account import is offered unless ProgramTuru is the ProgramTuruOtel kind.
    MCari->setVisible(ProgramTuru != ProgramTuruOtel);
    // The lists are loaded before the base class's FormShow() runs.
    ComboListesiYukle(cbGrubu, kGrupDosyasi);
    ComboListesiYukle(cbCinsiyeti, QStringLiteral("Cins.txt"));
    TFStdDev::FormShow();
}

void TFRehber::F2SMSGnder1Click()
{
    // The count stands in front of the translated text, so the number is not part of what
    // MetniCevir() gets. With three rows selected the question starts "3 Adet"; an empty selection
    // is asked about as 0.
    const QString soru = QString::number(DBG->selectedDataRows().size()) +
                         MetniCevir(QStringLiteral(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "));
    if (!SoruSor(soru))
        return;
    // A new form is made for each call, prepared by Hazirla() before it is shown, and released
    // through FormSilici when the handler ends.
    const std::unique_ptr<TFSendSMS, FormSilici> sms(new TFSendSMS);
    sms->Hazirla();
    ModalCalistir(*sms);
}

// Adds accounts whose UNVANI is not yet an ADISOYADI in the address book; the name alone decides,
// not telephone or mail. The two column lists of the statement are matched by position, so they
// have to be changed together: the tenth pair, for instance, puts STATUSU into ISADRES3.
void TFRehber::MCariClick()
{
    if (!OnayAl(QStringLiteral("Rehberde Olmayan Cari Kartlar Eklenecektir; Emin misiniz ?")))
        return;
    // The list is closed before the insert and opened again afterwards, so that it reads the added
    // records.
    tDBG->Close();
    // A name that is NULL would make NOT IN unknown for every account, so none is compared.
    if (QCalistir(QStringLiteral(
            "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, ISTEL2,GRUBU,ISADRES3 )  "
            "SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, CARI.GSM, CARI.FAX, CARI.TEL1, CARI.TEL2,"
            "CARI.GRUBU,CARI.STATUSU FROM QMUH_HESAP CARI WHERE  CARI.UNVANI NOT IN (SELECT ADISOYADI FROM REHBER "
            "WHERE ADISOYADI IS NOT NULL)")))
        tDBG->Open();
}

void TFRehber::F4EMailAt1Click()
{
    QList<int> secili = DBG->selectedDataRows();
    // The addresses go into the link in the reverse of the order in which the grid reports the
    // rows.
    std::reverse(secili.begin(), secili.end());
    QString alicilar;
    QStringList gecersiz;
    for (const int row : secili) {
        // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. This moves the
        // dataset itself, since FieldByName() reads the current record.
        tDBG->setRecNo(row + 1);
        const QString email = tDBG->FieldByName(QStringLiteral("EMAIL")).AsString();
        // A record without an address is passed over silently; one whose text cannot be read as
        // addresses is kept for the message.
        if (email.isEmpty())
            continue;
        QString adresler;
        if (MailAdresleri(email, &adresler))
            alicilar += adresler + QLatin1Char(';');
        else
            gecersiz << email;
    }
    // The refused texts are reported first, and the link then opens with the remaining addresses.
    // Each group of addresses ends with ";", the same separator MailAdresleri() uses within a
    // field.
    if (!gecersiz.isEmpty())
        MesajVer(QStringLiteral("E-posta adresi olmadığı için alınmayanlar: ") + gecersiz.join(QStringLiteral(", ")));
    MasaustundeAc(QStringLiteral("mailto:") + alicilar);
}

// The shared path of the three print commands: they differ in the question and the report design,
// and each hands over the dataset, not the grid's selection.
void TFRehber::adresYazdir(const QString &onay, const QString &tasarim)
{
    if (OnayAl(onay))
        FR3RaporYazdir(tasarim, tDBG);
}

void TFRehber::ekEtiketBas1Click()
{
    adresYazdir(QStringLiteral("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"), QStringLiteral("Etiket.FR3"));
}

void TFRehber::KkZarfBas1Click()
{
    adresYazdir(QStringLiteral("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"), QStringLiteral("KZarf.FR3"));
}

void TFRehber::BykZarfBas1Click()
{
    adresYazdir(QStringLiteral("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"), QStringLiteral("BZarf.FR3"));
}

void TFRehber::btnWebClick()
{
    const QString web = tDBG->FieldByName(QStringLiteral("WEB")).AsString();
    // A blank field is no error, so it ends without a message; AcilacakWebAdresi() would refuse it
    // with a reason.
    if (web.trimmed().isEmpty())
        return;
    QString neden;
    const QString adres = AcilacakWebAdresi(web, &neden);
    // An empty result is the sign of refusal, and `neden` is filled in each of those cases.
    if (adres.isEmpty()) {
        MesajVer(neden);
        return;
    }
    MasaustundeAc(adres);
}

void TFRehber::btnEMailClick()
{
    const QString email = tDBG->FieldByName(QStringLiteral("EMAIL")).AsString();
    QString adresler;
    // An empty field skips the check and leaves `adresler` empty, so the link opens without a
    // recipient. A text that yields no valid address stops with a message.
    if (!email.isEmpty() && !MailAdresleri(email, &adresler)) {
        MesajVer(QStringLiteral("Geçerli bir e-posta adresi değil: ") + email);
        return;
    }
    // The body is the current user's name, percent-encoded so that a space or "&" in it does not
    // break the link.
    MasaustundeAc(QStringLiteral("mailto:") + adresler + QStringLiteral("?body=") + MailLinkiDegeri(dataModule().UserName));
}

void TFRehber::SpeedButton1Click()
{
    // Folder and file name are joined as they are, so OPTKlasoruGetir() has to end with a
    // separator.
    NotePadAc(OPTKlasoruGetir() + kGrupDosyasi);
    ComboListesiYukle(cbGrubu, kGrupDosyasi);
}
