// The older list form's pages: which one shows and what changing to it does, the detail title,
// the generated record page, the layout of the pages and the mouse wheel on its grids.

#include "stdado/TFStdAdo.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/TDataSource.h"
#include "dbctrls/TDBCheckBox.h"
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBLookupComboBox.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridTableView.h"
#include "sdm/Balances.h"
#include "sdm/Bekleme.h"
#include "sdm/Messages.h"
#include "sdm/SchemaHelpers.h"
#include "text/Formats.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>

namespace {

// Rounds to the nearest integer, a half to the even neighbour.
int yuvarla(double x)
{
    // Floor instead of truncation keeps the remainder between 0 and 1 for negative values too. 2.5
    // gives 2 and 3.5 gives 4; -2.5 splits into -3 and 0.5, and as -3 is odd the result is -2.
    const double taban = std::floor(x);
    const double kalan = x - taban;
    if (kalan > 0.5)
        return int(taban) + 1;
    if (kalan < 0.5)
        return int(taban);
    return std::fmod(taban, 2.0) == 0.0 ? int(taban) : int(taban) + 1;
}

// Buttons of a row in equal slots, each centred in its slot as the first one is.
void yuvalaraDiz(QWidget *row, const QList<QPushButton *> &buttons)
{
    if (buttons.isEmpty() || !buttons.first())
        return;
    // The division drops the remainder: ten buttons on a row 805 wide get slots of 80, with 5
    // pixels left over at the right end. The number of slots is the length of the list, so a
    // hidden or null button still takes up its place.
    const int slot = row->width() / int(buttons.size());
    const int offset = int(std::trunc((slot - buttons.first()->width()) / 2.0));
    for (int k = 0; k < buttons.size(); ++k)
        if (QPushButton *b = buttons[k])
            b->move(offset + k * slot, (row->height() - b->height()) / 2);
}

} // namespace

// Fills the placeholders of the detail title from the list's current record. A placeholder runs
// from a colon to the next space or the end of the text, so in ":KOD - :AD" the fields KOD and AD
// are looked up. A closed dataset or an unknown field puts an empty text there.
QString TFStdAdo::CTSD_Olustur()
{
    DataSet *ds = DBG->dataSet();
    QString s = CTSD;
    qsizetype from = 0;
    for (qsizetype colon = s.indexOf(QLatin1Char(':'), from); colon >= 0; colon = s.indexOf(QLatin1Char(':'), from)) {
        qsizetype end = s.indexOf(QLatin1Char(' '), colon + 1);
        if (end < 0)
            end = s.size();
        const QString name = s.mid(colon + 1, end - colon - 1);
        s.remove(colon, end - colon);
        QString value;
        if (ds && ds->Active() && !name.isEmpty())
            if (const Field f = ds->FindField(name); f.isValid())
                value = f.AsString();
        s.insert(colon, value);
        // The search goes on behind the inserted value. A value with a colon of its own, such as
        // "12:30", would otherwise be read as another placeholder.
        from = colon + value.size();
    }
    return s;
}

void TFStdAdo::RFOlustur()
{
    if (!TSR || !Panel3)
        return;
    // Any further control on the panel means that the form brings its own record page, which is
    // then left as designed.
    if (tasarimKontroluVar(Panel3, {QStringLiteral("RDBD"), QStringLiteral("PAltToplam"), QStringLiteral("LOrnek"),
                                    QStringLiteral("EnabledEditOrnek"), QStringLiteral("DisabledEditOrnek"),
                                    QStringLiteral("SCB")}))
        return;
    DataSet *ds = DBG->dataSet();
    if (!ds || ds->FieldCount() <= 4) {
        // removeTab only takes the page out of the tab widget and does not delete it, so the page
        // is deleted separately. The other page methods test TSR before they use it.
        PC->removeTab(PC->indexOf(TSR));
        delete TSR.data();
        return;
    }
    SCB->setGeometry(Panel3->rect());
    SCB->show();
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("SCBIcerik"));

    // Estimates the height of the fields to centre them in 400 pixels. A row is 25 high and holds
    // two fields, hence 12.5 for each, and a field that opens a group counts 1.4. Sixteen plain
    // fields take 200, so top becomes 100; it never goes below 15.
    double h = 0;
    for (const FieldDef &f : ds->fieldDefs())
        if (f.tag != 99)
            h += f.tag == 98 ? 1.4 : 1.0;
    int top = qMax(15, yuvarla((400 - h * 12.5) / 2));
    int left = 15;
    QFont kalin = font();
    kalin.setBold(true);

    for (const FieldDef &f : ds->fieldDefs()) {
        if (f.tag != 99) {
            if (f.tag == 98) {
                // A field tagged 98 opens a group on a new row. If the last row has just been
                // completed, left is 15 and only the gap of 10 is added; after a half-filled row
                // left is 385, and the row's 25 come on top.
                top += left <= 100 ? 10 : 35;
                left = 15;
            }
            auto *label = new QLabel(Field(ds, ds->fieldIndex(f.name)).DisplayLabel() + QLatin1Char(' '), icerik);
            label->setObjectName(QStringLiteral("L") + f.name);
            label->setGeometry(left, top + 3, 110, 18);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFont(kalin);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, QColor(128, 0, 0));
            label->setPalette(p);
            label->setProperty("LClick", true);
            label->installEventFilter(this);

            QWidget *editor;
            if (f.fieldKind == TFieldKind::fkLookup) {
                auto *combo = new TDBLookupComboBox(icerik);
                combo->setDataSource(dsDBG);
                // The combo is bound to the key field of the record, not to the lookup field
                // itself: the choice is made by key, while the list shows the result field.
                combo->setDataField(f.keyFields);
                combo->setListSource(new TDataSource(f.lookupDataSet, combo));
                combo->setKeyField(f.lookupKeyFields);
                combo->setListField(f.lookupResultField);
                combo->setGeometry(left + 110, top, 250, 22);
                editor = combo;
            } else if (f.dataType == TFieldType::ftBoolean) {
                auto *check = new TDBCheckBox(icerik);
                check->setDataSource(dsDBG);
                check->setDataField(f.name);
                check->setText(QString());
                check->setGeometry(left + 110, top + 3, 100, 18);
                editor = check;
            } else {
                auto *edit = new TDBEdit(icerik);
                edit->setDataSource(dsDBG);
                edit->setDataField(f.name);
                edit->setGeometry(left + 110, top, 250, 22);
                editor = edit;
            }
            editor->setObjectName(QStringLiteral("E") + f.name);
            left += 110 + 260;
        }
        // Each field moves left by 370, from 15 to 385 to 755, so the row breaks after the second
        // one.
        if (left > 500) {
            top += 25;
            left = 15;
        }
    }
    // The second editor ends at 385 + 110 + 250 = 745, which the minimum width of 760 still
    // covers. The extra 40 leave room for a last row that was not completed.
    icerik->resize(qMax(Panel3->width() - 4, 760), top + 40);
    // The content widget was made without a parent; from here on the scroll area owns and deletes
    // it.
    SCB->setWidget(icerik);
}

void TFStdAdo::LClickEvent(QLabel *label)
{
    QString ad = label->text();
    if (GirdiSor(this, MetniCevir(QStringLiteral("Label Adı")), MetniCevir(QStringLiteral("Adını Giriniz")), ad) &&
        ad != label->text())
        label->setText(ad);
}

void TFStdAdo::PCResize()
{
    if (!TSR || !Panel3)
        return;
    // Centres the panel in the part of the page above the button row. With a page 600 high, a
    // button row of 40 and a panel of 400, its top is at 80.
    Panel3->move((TSR->width() - Panel3->width()) / 2, (TSR->height() - Panel4->height() - Panel3->height()) / 2);
}

void TFStdAdo::Panel8Resize()
{
    if (Panel8)
        yuvalaraDiz(Panel8, {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1});
}

void TFStdAdo::Panel4Resize()
{
    yuvalaraDiz(Panel4,
                {NewRec, EditRec, DeleteRec, SelectRec, CloneRec, BtnDetay, PrintRec, Report, btnFilitrele, BtnPost});
}

int TFStdAdo::GetNumScrollLines()
{
    return QApplication::wheelScrollLines();
}

void TFStdAdo::DBGridMouseWheel(DataGrid *grid, int delta)
{
    DataSet *ds = grid ? grid->dataSet() : nullptr;
    // Only the sign of delta counts, not its size. An empty dataset has to be turned away here,
    // since the range from 1 to the record count below needs at least one record.
    if (delta == 0 || !ds || !ds->Active() || ds->IsEmpty())
        return;
    const int lines = GetNumScrollLines();
    ds->setRecNo(qBound(1, ds->RecNo() + (delta > 0 ? -lines : lines), ds->RecordCount()));
    grid->view()->viewport()->update();
}

int TFStdAdo::AktifSayfa() const
{
    return ListeSayfasi(PC, TSR, TSD);
}

void TFStdAdo::SayfaGoster(int page)
{
    // Page numbers are 0 for the list, 1 for the record page and 2 for the detail page. A page
    // that does not exist falls back to the list.
    QWidget *target = page == 1 ? TSR.data() : page == 2 ? TSD.data() : TSG;
    PC->setCurrentWidget(target ? target : TSG);
}

QString TFStdAdo::baslikYaz(const QString &text)
{
    LblBaslik->setText(text);
    return text;
}

void TFStdAdo::BtnDetayClick()
{
    if (!TSD)
        return;
    SayfaGoster(2);
    // setCurrentWidget signals no change when the detail page already shows; the direct call opens
    // the detail data and renews the balance in that case too.
    PCChange();
    baslikYaz(CTSD_Olustur());
}

void TFStdAdo::PCChange()
{
    Bekleme bekleme;
    // repaint draws at once instead of waiting for the event loop, so the window is up to date
    // before the datasets below are opened.
    if (QWidget *active = QApplication::activeWindow())
        active->repaint();
    const int page = AktifSayfa();
    if (DataSet *detay = detayVeriSeti()) {
        if (page == 2) {
            try {
                detay->Open();
            } catch (const EDatabaseError &) {
                if (auto *t = qobject_cast<TDDSet *>(detay))
                    EksikAlanlariEkle(*t);
            }
            try {
                // With both columns the balance comes from debit and credit, with BORC alone from
                // that column. Without BORC the text stays as it was.
                const bool borc = detay->FindField(QStringLiteral("BORC")).isValid();
                const bool alacak = detay->FindField(QStringLiteral("ALACAK")).isValid();
                if (borc && alacak)
                    DBakiye->setText(BABHesapla(*detay, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
                else if (borc)
                    DBakiye->setText(QStringLiteral("Bakiye : ") +
                                     SayiBicimle(BakiyeHesapla(*detay, QStringLiteral("BORC"), QString()), 2));
            } catch (const std::exception &) {
                MesajVer(QStringLiteral("Bakiye Hesaplanamadı "));
            }
        } else {
            detay->Close();
        }
    }
    if (DataSet *satirlar = kayitSatirlariVeriSeti()) {
        if (page == 1) {
            // Remembers whether the rows were already open before the record page came up, so that
            // leaving the page closes only what it opened itself.
            tAcikRD = satirlar->Active();
            satirlar->Open();
        } else if (!tAcikRD) {
            satirlar->Close();
        }
    }
    baslikYaz(page == 1 ? CTSR : page == 2 ? CTSD_Olustur() : CTSG);
}

DataSet *TFStdAdo::detayVeriSeti() const
{
    return DBD && DBD->dataSource() ? DBD->dataSet() : nullptr;
}

DataSet *TFStdAdo::kayitSatirlariVeriSeti() const
{
    return RDBD && RDBD->dataSource() ? RDBD->dataSet() : nullptr;
}

bool TFStdAdo::tasarimKontroluVar(const QWidget *page, const QStringList &excluded) const
{
    if (!page)
        return false;
    // Looks at direct children only and passes over layouts and other objects that are not
    // widgets.
    for (const QObject *child : page->children()) {
        if (!child->isWidgetType())
            continue;
        if (!excluded.contains(child->objectName(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
