// The older list form's definition file: reading it at every showing, the column set-up,
// the filter boxes, the group tabs and the design tools that rewrite it.

#include "stdado/TFStdAdo.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "dialogs/TFKolonD.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "ini/IniFile.h"
#include "opener/SifreSor.h"
#include "sdm/Bekleme.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FileLogs.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "stdado/StdAdoTanim.h"
#include "text/Formats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QCalendarWidget>

namespace {

// These texts are the section names as they stand in the definition files. With a changed letter,
// existing sections would no longer be found and would be filled with defaults again.
const QString kAlanlar = QStringLiteral("Alanlar");
const QString kZorunlu = QStringLiteral("Zorunlu Alanlar");
const QString kGenel = QStringLiteral("Genel");
const QString kBaslik = QStringLiteral("Başlık");
const QString kDetayAlanlar = QStringLiteral("Detay Alanlar");
const QString kKayitAlanlar = QStringLiteral("Record Form Detay Alanlar");
const QString kKayitParametreleri = QStringLiteral("Record Form Detay Parametreleri");
const QString kTab = QStringLiteral("Ilk Formdaki Tab Ayarlari");

const QColor kBordo(128, 0, 0);
const QColor kLacivert(0, 0, 128);
const QColor kMavi(0, 0, 255);
const QColor kSari(255, 255, 0);
const QColor kKutuRengi(252, 253, 200);
const QColor kHataliKutuRengi(255, 128, 128);

// A key of the definition file; a missing one is written back with its default.
QString oku(IniFile &ini, const QString &section, const QString &key, const QString &def)
{
    // Only a missing key gets the default; one that is there is returned as it stands. Writing the
    // default back makes the setting visible to whoever edits the file by hand.
    if (!ini.contains(section, key))
        ini.writeString(section, key, def);
    return ini.readString(section, key);
}

// Opens a closed list dataset without rows (only its fields) for as long as it lives, and
// closes it again with its filter as it was.
class AlanlarIcinAc {
public:
    explicit AlanlarIcinAc(TDDSet *t)
    {
        // Without a dataset, or with one already open, m_t stays null and the destructor has
        // nothing to undo. An open list thus keeps its rows and its filter.
        if (!t || t->Active())
            return;
        m_t = t;
        m_filter = t->eFilter;
        // A condition that no row meets: opening brings the field definitions without loading the
        // list.
        t->eFilter = QStringLiteral("1=0");
        try {
            t->Open();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the filter
            // has to be put back here before the error goes on.
            t->eFilter = m_filter;
            throw;
        }
    }
    ~AlanlarIcinAc()
    {
        if (!m_t)
            return;
        // An exception must not leave a destructor, as it could end the program. Swallowing it
        // also makes sure that the filter below is restored.
        try {
            m_t->Close();
        } catch (...) {
        }
        m_t->eFilter = m_filter;
    }
    // A copy would close the dataset and set the filter a second time.
    AlanlarIcinAc(const AlanlarIcinAc &) = delete;
    AlanlarIcinAc &operator=(const AlanlarIcinAc &) = delete;

private:
    TDDSet *m_t = nullptr;
    QString m_filter;
};

void renkVer(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

bool bilesenVar(const QObject *form, const QString &name)
{
    // Compares without regard to case, which findChild by name does not do; "dbd" therefore also
    // finds a component named "DBD".
    for (const QObject *o : form->findChildren<QObject *>())
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The column set-up shared by the three grids: edit mask of dates, alignment of numbers,
// the texts of Boolean values and the colours of lookup and calculated fields.
void kolonAyarla(GridColumn &c, const FieldDef &f)
{
    // Columns that carry a time get no date mask: time fields, fields with SAAT in their name and
    // those tagged 9.
    if (isDateTimeField(f.dataType) && f.dataType != TFieldType::ftTime &&
        !f.name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive) && f.tag != 9)
        c.editor.editMask = QStringLiteral("!99/99/0000;1;_");
    switch (f.dataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftAutoInc:
        c.alignment = GridAlignment::Right;
        break;
    default:
        break;
    }
    if (f.dataType == TFieldType::ftBoolean && f.displayFormat.isEmpty()) {
        c.editor.displayChecked = QStringLiteral("Evet");
        c.editor.displayUnchecked = QStringLiteral("Hayır");
    }
    if (f.fieldKind != TFieldKind::fkData)
        c.titleTextColour = kSari;
    if (f.fieldKind == TFieldKind::fkLookup && !c.contentColour.isValid())
        c.contentColour = QColor(255, 255, 128);
    if (f.fieldKind == TFieldKind::fkCalculated && !c.contentColour.isValid()) {
        c.contentColour = QColor(128, 255, 255);
        c.titleTextColour = kMavi;
    }
}

} // namespace

// ---- reading the definition file ------------------------------------------------------------

void TFStdAdo::AlanlariOku()
{
    IniFile ini(TanimDosyasi(), IniFile::NewFile::Windows1254);
    TDDSet *liste = ListeVeriSeti();

    // In this case the file is written from the design and the reading ends here, so titles,
    // editing switches and tabs are not read in this showing. The called method opens the same
    // file itself; nothing has been written through this object yet.
    if (ini.keys(kAlanlar).isEmpty()) {
        alanlariTasarimdanYaz();
        return;
    }

    // The date filter settings have to be known before the columns are built, because
    // filtreKutusuKur decides by them which field gets a date picker. The field name is held in
    // upper case, as it is compared there in upper case.
    TarihFiltresiAktif = false;
    cbTarihFiltreVar->hide();
    if (oku(ini, kGenel, QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("0")) == QLatin1String("1")) {
        TarihFiltresiAktif = true;
        TarihFilitrelemeAlani =
            oku(ini, kGenel, QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH")).toUpper();
        TarihFiltreAlanSaatIceriyor =
            oku(ini, kGenel, QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
                QStringLiteral("0")) == QLatin1String("1");
        cbTarihFiltreVar->setChecked(AP == 0);
        cbTarihFiltreVar->show();
    }
    ZorunluAlanlar = ini.keys(kZorunlu);

    const QStringList alanlar = ini.keys(kAlanlar);
    // Has to come before the columns: each column of the main list makes its filter box, and the
    // positions are counted on from the values reset here.
    filtreKutulariniTemizle();
    {
        // kolonKur needs the field definitions. If the list has none yet, it is opened without
        // rows for this block only and closed again once the columns stand.
        AlanlarIcinAc acik(liste && liste->FieldCount() == 0 ? liste : nullptr);
        kolonlariYenile(DBG, ini, kAlanlar, alanlar);
    }

    const QString caption = YetkiAnahtari();
    CTSG = oku(ini, kBaslik, QStringLiteral("Liste Başlığı"), caption);
    CTSR = oku(ini, kBaslik, QStringLiteral("Kart Başlığı"), caption);
    // This title may contain placeholders such as ":KOD"; they stay in the text here and are
    // filled in by CTSD_Olustur for the current record.
    CTSD = oku(ini, kBaslik, QStringLiteral("Detay Başlığı"), caption);

    const bool listeSaltOkunur =
        oku(ini, kGenel, QStringLiteral("Listeden Bilgi Girilemesin"), QStringLiteral("0")) == QLatin1String("1");
    DBG->setEditing(!listeSaltOkunur, !listeSaltOkunur, !listeSaltOkunur);

    // A form without such a component has no detail list, so the button is switched off. If the
    // grid is there but has no data source, the button is left alone and only the set-up is
    // skipped.
    if (!bilesenVar(this, QStringLiteral("dbd"))) {
        BtnDetay->setEnabled(false);
    } else if (DBD->dataSource()) {
        const bool detaySaltOkunur = oku(ini, kGenel, QStringLiteral("Detay Listeden Bilgi Girilemesin"),
                                         QStringLiteral("0")) == QLatin1String("1");
        DBD->setEditing(!detaySaltOkunur, !detaySaltOkunur, !detaySaltOkunur);
        detayAlanlariniOku(ini, DBD, kDetayAlanlar, false);
    }
    if (RDBD && RDBD->dataSource())
        detayAlanlariniOku(ini, RDBD, kKayitAlanlar, true);

    gruplariKur(ini);
    // oku may have added defaults on the way, so even a mere reading ends with writing the file.
    ini.flush();
}

// A definition file without a field list gets it from the design: one entry per column of
// the list, in order, and the required fields as mandatory ones. The columns stay as
// designed in this showing.
void TFStdAdo::alanlariTasarimdanYaz()
{
    TDDSet *liste = ListeVeriSeti();
    IniFile ini(TanimDosyasi(), IniFile::NewFile::Windows1254);
    {
        AlanlarIcinAc acik(liste);
        DataSet *ds = DBG->dataSet();
        // A grid designed without columns gets one for every field, which needs an open dataset;
        // hence the block above it.
        if (DBG->columnCount() == 0 && ds && ds->Active())
            DBG->createColumnsForFields();
        for (int i = 0; i < DBG->columnCount(); ++i) {
            const GridColumn &c = DBG->column(i);
            const Field field = ds ? ds->FindField(c.fieldName) : Field();
            const QString label = field.isValid() ? field.DisplayLabel() : c.caption;
            // The entry has the form that AlanGirdisiOku takes apart again: "Adı,120" is the
            // caption "Adı" with a width of 120.
            ini.writeString(kAlanlar, c.fieldName, label + QLatin1Char(',') + QString::number(c.width));
            if (field.isValid() && field.def().required)
                ini.writeString(kZorunlu, c.fieldName, c.caption.isEmpty() ? label : c.caption);
        }
    }
    TarihFiltresiAktif = false;
    // The mandatory fields just written take effect with the next reading of the file, not in this
    // showing.
    ZorunluAlanlar.clear();
    ini.flush();
}

void TFStdAdo::kolonKur(DataGrid *grid, const QString &fieldName, const QString &entry, int index)
{
    // Makes one column from an entry and, for the main list, the filter box above it. index is the
    // place among the entries; 0 starts the row of boxes anew, so the calls must come in column
    // order.
    const AlanGirdisi girdi = AlanGirdisiOku(entry);
    GridColumn c;
    c.fieldName = fieldName;
    c.name = grid->objectName() + fieldName;
    c.caption = girdi.baslik;
    c.width = girdi.genislik;
    c.titleBold = grid == DBG;
    c.titleColour = grid == DBG ? kBordo : grid == DBD ? kLacivert : kMavi;
    c.titleTextColour = Qt::white;

    DataSet *ds = grid->dataSet();
    const int fieldIndex = ds ? ds->fieldIndex(fieldName) : -1;
    // A field that the dataset lacks still gets its column and a disabled box, so that the boxes
    // that follow stay in step with their columns. The message goes to the status bar and into the
    // tooltip of the box.
    if (fieldIndex < 0) {
        const QString error = QStringLiteral("%1 : Alan bulunamadı (%2)").arg(fieldName, grid->objectName());
        DurumCubuguYaz(error, 0);
        grid->addColumn(c);
        if (grid == DBG)
            hataliFiltreKutusu(fieldName, c.width, index, error);
        return;
    }
    const FieldDef &f = ds->fieldDefs()[fieldIndex];
    c.editor = GridColumn::defaultEditor(f);
    kolonAyarla(c, f);
    if (grid == DBG)
        c.titleTextColour = Qt::white;
    grid->addColumn(c);
    if (grid == DBG)
        filtreKutusuKur(fieldName, &f, c.width, index);
}

void TFStdAdo::filtreKutulariniTemizle()
{
    // findChildren returns a list of its own, so widgets may be deleted while walking through it.
    // Limiting it to direct children keeps out the inner widgets of a box, which are already gone
    // once the box is deleted.
    for (QWidget *w : PFilter->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != PFilitreSil)
            delete w;
    PMargin = 0;
    m_oncekiGenislik = 0;
}

void TFStdAdo::filtreKutusuKur(const QString &fieldName, const FieldDef *field, int width, int index)
{
    // Each box starts where the one before it ends. With widths of 100 and 80 the boxes start at
    // 13, 13 + 100 + 1 = 114 and 114 + 80 + 1 = 195; the extra 1 matches the box being one pixel
    // wider than its column.
    PMargin = index == 0 ? 13 : PMargin + m_oncekiGenislik + 1;
    m_oncekiGenislik = width;
    // The object name is the field name, so an older box for the same field has to go first; two
    // boxes could not be told apart by name.
    delete PFilter->findChild<QWidget *>(fieldName, Qt::FindDirectChildrenOnly);

    auto *box = new QLineEdit(PFilter);
    box->setObjectName(fieldName);
    if (isDateTimeField(field->dataType) && width > 55)
        box->setProperty("Tag", 99);
    box->setFrame(false);
    box->setGeometry(PMargin, 5, width + 1, 22);
    // Only stored and lookup fields can be searched. Calculated ones get a disabled box in the
    // button colour, which keeps the row complete.
    const bool enabled = field->fieldKind == TFieldKind::fkData || field->fieldKind == TFieldKind::fkLookup;
    box->setEnabled(enabled);
    renkVer(box, enabled ? kKutuRengi : box->palette().color(QPalette::Button));
    box->installEventFilter(this);
    if (enabled) {
        const QString hint = QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + fieldName;
        box->setToolTip(hint);
        box->setProperty("ipucu", hint);
    }
    box->show();

    // The field of the date filter gets today's date as text and a date picker of the same size
    // laid over its box. raise puts the picker in front, so the box stays underneath as the holder
    // of the text.
    if (TarihFiltresiAktif && AP == 0 && fieldName.toUpper() == TarihFilitrelemeAlani) {
        box->setText(KisaTarihMetni(QDate::currentDate()));
        const QString pickerName = QStringLiteral("dtp") + fieldName;
        delete PFilter->findChild<QWidget *>(pickerName, Qt::FindDirectChildrenOnly);
        auto *picker = new QDateEdit(QDate::currentDate(), PFilter);
        picker->setObjectName(pickerName);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(Formatlar().kisaTarih);
        picker->setGeometry(box->geometry());
        picker->setEnabled(enabled);
        renkVer(picker, kKutuRengi);
        picker->installEventFilter(this);
        // Queued, so that the handler runs only after the calendar has finished dealing with the
        // click.
        connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
                [this] { QMetaObject::invokeMethod(this, &TFStdAdo::dtpEFiltreCloseUp, Qt::QueuedConnection); });
        picker->show();
        picker->raise();
    }
}

void TFStdAdo::hataliFiltreKutusu(const QString &fieldName, int width, int index, const QString &error)
{
    PMargin = index == 0 ? 14 : PMargin + m_oncekiGenislik;
    // Position and width are carried on as for a normal box, because the next box is placed by
    // them.
    m_oncekiGenislik = width;
    delete PFilter->findChild<QWidget *>(fieldName, Qt::FindDirectChildrenOnly);
    auto *box = new QLineEdit(PFilter);
    box->setObjectName(fieldName);
    box->setEnabled(false);
    box->setGeometry(PMargin, 1, width, 22);
    renkVer(box, kHataliKutuRengi);
    box->setToolTip(error);
    box->show();
}

void TFStdAdo::detayAlanlariniOku(IniFile &ini, DataGrid *grid, const QString &section, bool kayitSatirlari)
{
    DataSet *ds = grid->dataSet();
    QStringList keys = ini.keys(section);
    if (keys.isEmpty() && ds) {
        // A section without entries is filled from the grid's design, and the dataset must be open
        // for columns to be made from its fields. For the record rows the earlier state is also
        // noted in tAcikRD, by which PCChange decides whether to close them.
        const bool wasOpen = ds->Active();
        if (kayitSatirlari)
            tAcikRD = wasOpen;
        ds->Open();
        if (grid->columnCount() == 0)
            grid->createColumnsForFields();
        for (int i = 0; i < grid->columnCount(); ++i) {
            const GridColumn &c = grid->column(i);
            ini.writeString(section, c.fieldName,
                            (c.caption.isEmpty() ? c.fieldName : c.caption) + QLatin1Char(',') + QString::number(c.width));
        }
        // The detail set is closed in any case; PCChange opens it when its page shows. The record
        // rows are closed only if they were not open before.
        if (!kayitSatirlari || !wasOpen)
            ds->Close();
        keys = ini.keys(section);
    }
    if (kayitSatirlari) {
        // Without a setting the first column becomes the edit button column and the second the one
        // that opens by itself: for the keys KOD and AD these are KOD and AD. value returns an
        // empty text when there are fewer columns.
        FieldEditButton =
            oku(ini, kKayitParametreleri, QStringLiteral("Edit Buton Kolonu"), keys.value(0)).toUpper();
        FieldDown = oku(ini, kKayitParametreleri, QStringLiteral("Otomatik Acilacak Kolon"), keys.value(1)).toUpper();
    }
    kolonlariYenile(grid, ini, section, keys);
}

// The grid's columns become those of the entries. The new ones are added before the old
// ones go, since a grid left without columns makes its own for every field.
void TFStdAdo::kolonlariYenile(DataGrid *grid, IniFile &ini, const QString &section, const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    // Counted before the new columns are appended behind the old ones, so the removals at index 0
    // take away exactly the old ones. With three old and two new columns, three removals leave the
    // two new ones.
    const int old = grid->columnCount();
    for (int i = 0; i < keys.size(); ++i)
        kolonKur(grid, keys[i], ini.readString(section, keys[i]), i);
    for (int i = 0; i < old; ++i)
        grid->removeColumn(0);
}

void TFStdAdo::gruplariKur(IniFile &ini)
{
    // Keeps the tab bar from signalling a change of tab while it is emptied and refilled. It holds
    // until the method ends, so the selection of the first tab is silent as well.
    const QSignalBlocker block(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    // Hidden until the tabs are complete; each early return below therefore leaves the bar out of
    // sight.
    TabG->hide();
    const QString alan = oku(ini, kTab, QStringLiteral("Tab de kullanilacak Alan"), QString());
    if (alan.isEmpty())
        return;
    FilitrelemeAlani = alan;
    const int genislik = oku(ini, kTab, QStringLiteral("Tab Genisligi"), QStringLiteral("0")).toInt();
    TabG->setStyleSheet(genislik < 2 ? QString() : QStringLiteral("QTabBar::tab { width: %1px; }").arg(genislik));

    QStringList degerler;
    // Read without writing a default, so no empty SQL key appears in the file. A query given here
    // takes precedence over the numbered values and supplies one tab per row from its first
    // column.
    const QString sql = ini.readString(kTab, QStringLiteral("SQL"));
    if (!sql.isEmpty()) {
        Bekleme bekleme;
        DataSet sorgu;
        sorgu.setConnection(FSDM ? FSDM->DB : nullptr);
        sorgu.setCommandText(sql);
        try {
            sorgu.Open();
            for (sorgu.First(); !sorgu.Eof(); sorgu.Next())
                degerler << sorgu.Fields(0).AsString();
        } catch (const std::exception &) {
            // Values read before the failure are dropped: the bar stays empty and hidden instead
            // of offering part of the groups.
            return;
        }
        if (degerler.isEmpty())
            return;
        TabG->addTab(AllTab);
        for (int n = 0; n < degerler.size(); ++n)
            TabG->addTab(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') + degerler[n]);
    } else {
        TabG->addTab(AllTab);
        // Gaps in the numbering are allowed, and a tab keeps the number of its key: with keys 1
        // and 3 the tabs start with 1 and 3. The ampersand makes the digit after it the keyboard
        // shortcut.
        for (int k = 1; k <= 100; ++k) {
            const QString deger = ini.readString(kTab, QString::number(k));
            if (!deger.isEmpty())
                TabG->addTab(QLatin1Char('&') + QString::number(k) + QLatin1Char(' ') + deger);
        }
    }
    TabG->setFixedHeight(24);
    TabG->setCurrentIndex(0);
    TabG->show();
}

void TFStdAdo::CaptionKaydet()
{
    KullaniciListesineEkle(YetkiAnahtari());
}

// ---- design tools --------------------------------------------------------------------------

void TFStdAdo::AlanlarListedenSe1Click()
{
    if (!SistemSifresiSor())
        return;
    DataSet *ds = DBG->dataSet();
    IniFile ini(TanimDosyasi(), IniFile::NewFile::Windows1254);
    const QStringList onceki = ini.keys(kAlanlar);

    TFKolonD secici;
    // The left side offers only fields that have no entry yet, compared without regard to case.
    // Entries already in the file stand on the right in their order, even if the dataset no longer
    // has the field.
    if (ds)
        for (const FieldDef &f : ds->fieldDefs())
            if (!onceki.contains(f.name, Qt::CaseInsensitive))
                secici.SrcList->addItem(f.name);
    secici.DstList->addItems(onceki);
    secici.SetButtons();
    if (secici.ShowModal() != mrOk)
        return;

    QStringList secilen;
    for (int i = 0; i < secici.DstList->count(); ++i)
        secilen << secici.DstList->item(i)->text();
    QList<QPair<QString, QString>> girdiler;
    const QList<int> genislikler = SecilenKolonGenislikleri(DBG->width(), int(secilen.size()));
    for (int i = 0; i < secilen.size(); ++i) {
        const QString &alan = secilen[i];
        const bool vardi = ini.contains(kAlanlar, alan);
        // From the 21st field on there is no calculated width. A field already in the file keeps
        // its entry unchanged, a newly chosen one gets none.
        if (i >= genislikler.size()) {
            if (vardi)
                girdiler.append({alan, ini.readString(kAlanlar, alan)});
            continue;
        }
        QString baslik;
        if (vardi) {
            baslik = AlanGirdisiOku(ini.readString(kAlanlar, alan)).baslik;
        } else {
            const Field field = ds ? ds->FindField(alan) : Field();
            baslik = field.isValid() ? field.DisplayLabel() : alan;
        }
        girdiler.append({alan, baslik + QLatin1Char(',') + QString::number(genislikler[i])});
    }
    // The section may be cleared only now, because the captions above were still read from it.
    // Writing it anew also puts the entries in the chosen order, which is the column order.
    ini.clearSection(kAlanlar);
    for (const auto &[alan, deger] : girdiler)
        ini.writeString(kAlanlar, alan, deger);
    // Must come before AlanlariOku, which opens the file through an object of its own and would
    // otherwise read the old entries.
    ini.flush();
    AlanlariOku();
    update();
}

void TFStdAdo::ListeAlanlarnKaydet1Click()
{
    if (ParamGetir(kGenel, QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0")) == QLatin1String("1") &&
        !SistemSifresiSor())
        return;
    IniFile ini(TanimDosyasi(), IniFile::NewFile::Windows1254);
    // Only the grid of the page that shows is saved; the sections of the other two stay as they
    // are.
    const int page = AktifSayfa();
    if (page == 0) {
        DataSet *ds = DBG->dataSet();
        ini.clearSection(kAlanlar);
        for (int i = 0; i < DBG->columnCount(); ++i) {
            const GridColumn &c = DBG->column(i);
            // A column dragged to 10 pixels or less loses its entry, which is how a user drops it
            // from the list. On the detail and record grids the limit is 20. If no entry is left,
            // the next reading fills the section from the grid again.
            if (c.width <= 10)
                continue;
            const Field field = ds ? ds->FindField(c.fieldName) : Field();
            const QString label = field.isValid() ? field.DisplayLabel() : c.caption;
            ini.writeString(kAlanlar, c.fieldName, label + QLatin1Char(',') + QString::number(c.width));
        }
    } else if (page == 2 && DBD) {
        ini.clearSection(kDetayAlanlar);
        for (int i = 0; i < DBD->columnCount(); ++i) {
            const GridColumn &c = DBD->column(i);
            if (c.width > 20)
                ini.writeString(kDetayAlanlar, c.fieldName, c.fieldName + QLatin1Char(',') + QString::number(c.width));
        }
    } else if (page == 1 && RDBD && RDBD->dataSource()) {
        ini.clearSection(kKayitAlanlar);
        for (int i = 0; i < RDBD->columnCount(); ++i) {
            const GridColumn &c = RDBD->column(i);
            if (c.width > 20)
                ini.writeString(kKayitAlanlar, c.fieldName, c.caption + QLatin1Char(',') + QString::number(c.width));
        }
    }
    ini.flush();
    AlanlariOku();
    update();
}

void TFStdAdo::ListeAlanlar1Click()
{
    if (!SistemSifresiSor())
        return;
    // Changes made in the editor take effect when AlanlariOku next reads the file.
    NotePadAc(TanimDosyasi());
}

void TFStdAdo::LanguageDesign1Click()
{
    // The language file carries the full component name, while definition file names are cut to
    // eight characters.
    NotePadAc(ProgramYolu(QStringLiteral("Lng/") + objectName() + QStringLiteral(".Lng")));
}
