/*
 * Checks the routines that carry a report grid's layout between the grid and its designer, along
 * with summaries, lookup lists, captions, page settings and the life of the views. A grid gets its
 * columns from SyncGridColumns(), which is called once the data is open, or from replaceColumns().
 * Summaries and default values are keyed by the generated column names. SaveGridDesign() writes
 * into designer.GridDesign(), and LoadGridDesign() applies that text to the grid. A failing
 * section or lookup statement is reported to program.sink(), which the tests read.
 */
#include "ReportSite.h"

#include "db/DataSet.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridPageSettings.h"
#include "grid/ServerModeSource.h"
#include "tool/GridDesign.h"
#include "tool/GridDesignText.h"
#include "tool/GridEditorClasses.h"
#include "tool/GridRoutines.h"
#include "tool/ReportQuery.h"

#include <QDataStream>
#include <QFile>
#include <QTest>
#include <QUuid>

namespace {

GridColumn column(const QString &field, const QString &caption)
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = 100;
    return c;
}

} // namespace

// A grid named as the report grids are, over a result of three rows.
class GridDesign : public ReportSite {
protected:
    // Makes the table and the grid but does not open the data, so a test can fill the grid by hand
    // without a result. Tests that want columns from the fields call data.Open() and
    // SyncGridColumns() first. The third row has a zero amount and no date.
    void SetUp() override
    {
        ReportSite::SetUp();
        sdm->DB->Execute(QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(20), TUTAR FLOAT, TARIH DATETIME)"));
        sdm->DB->Execute(QStringLiteral("INSERT INTO SATIS VALUES ('A', 'Ali', 10.5, '2024-03-05 00:00:00.000'), "
                                        "('B', 'Veli', 20, '2024-03-06 00:00:00.000'), ('C', 'Can', 0, NULL)"));
        data.setConnection(sdm->DB);
        data.setCommandText(QStringLiteral("SELECT KODU, ADI, TUTAR, TARIH FROM SATIS"));
        grid = CreateDBTableView(&host, &data);
        designer.setCnn(sdm->DB);
    }

    QStringList fieldOrder() const
    {
        QStringList out;
        for (int i = 0; i < grid->columnCount(); ++i)
            out << grid->column(i).fieldName;
        return out;
    }

    QWidget host;
    DataSet data;
    DataGrid *grid = nullptr;
    TCvnReportDesigner designer;
};

// Compares with a stored file, so a change in key order, number form or line ends shows up here
// even where the reader would still accept it.
TEST_F(GridDesign, TheWrittenTextIsByteExact)
{
    GridColumn money = column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    money.editor.kind = GridEditorKind::Currency;
    money.editor.propertiesClass = kCurrencyEditorClass;
    money.editor.displayFormat = QStringLiteral(",0.00");
    grid->replaceColumns({money, column(QStringLiteral("ADI"), QStringLiteral("Adı"))});
    // Has to follow replaceColumns(): the item is tied to its column by the generated name,
    // ReportViewTUTAR here. The two numbers are the kind, 1 for a sum, and the place, 0 for the
    // footer.
    designer.SummaryItems << TCvnGridSumItem::CreateItem(grid->column(0).name, QStringLiteral(",0.00"), 1, 0);
    SaveGridDesign(grid, &designer);

    QFile golden(QStringLiteral(CORVANA_REPORTTOOL_GOLDEN "/MoneyAndText.griddesign"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(designer.GridDesign(), golden.readAll());
    EXPECT_EQ(grid->column(0).name, QStringLiteral("ReportViewTUTAR"));
}

// Writes a design from one grid, reads it into another over the same data and compares them column
// by column, then writes the second and expects the same text. A new column property that belongs
// in the design needs a value and a comparison here.
TEST_F(GridDesign, EveryKeyMakesTheRoundTrip)
{
    data.Open();
    SyncGridColumns(grid);
    // A copy of the list is edited and handed back with replaceColumns(). The references below
    // point into it by position, so they are done with before the move.
    QList<GridColumn> columns = grid->model()->columns();
    ASSERT_EQ(columns.size(), 4);
    GridColumn &kodu = columns[0];
    kodu.caption = QStringLiteral("Müşteri Kodu");
    kodu.visible = false;
    kodu.width = 77;
    kodu.groupIndex = 0;
    kodu.tag = 240;
    kodu.headerHint = QStringLiteral("SELECT KODU, ADI FROM CARI");
    kodu.editor = GridEditor();
    kodu.editor.kind = GridEditorKind::LookupCombo;
    kodu.editor.propertiesClass = kLookupComboEditorClass;
    kodu.editor.keyFieldNames = QStringLiteral("KODU");
    kodu.editor.listFieldNames = QStringLiteral("ADI");
    GridColumn &tarih = columns[3];
    tarih.editor = GridEditor();
    tarih.editor.kind = GridEditorKind::Date;
    tarih.editor.propertiesClass = kDateEditorClass;
    tarih.editor.displayFormat = QStringLiteral("dd.MM.yyyy");
    tarih.editor.dateKind = 1;
    tarih.alignment = GridAlignment::Centre;
    tarih.sortOrder = GridSortOrder::Descending;
    tarih.sortIndex = 0;
    GridColumn &tutar = columns[2];
    tutar.editor = GridEditor();
    tutar.editor.kind = GridEditorKind::Currency;
    tutar.editor.propertiesClass = kCurrencyEditorClass;
    tutar.editor.displayFormat = QStringLiteral("#,##0.00");
    tutar.editor.propertiesClass = QStringLiteral("TcxCurrencyEditProperties");
    // The order is now TUTAR, KODU, ADI, TARIH, so from here on column 0 is the amount and column
    // 1 the code.
    columns.move(2, 0);
    grid->replaceColumns(columns);
    designer.FDefaultValues.setValue(grid->column(1).name, QStringLiteral("A"));
    designer.FDefaultValues2.setValue(grid->column(1).name, QStringLiteral("Z"));
    // Kinds 1, 3 and 4 are sum, maximum and count, and places 0, 1 and 2 are the slots of the
    // summaries array checked below.
    designer.SummaryItems << TCvnGridSumItem::CreateItem(grid->column(0).name, QStringLiteral("0.00"), 1, 0)
                          << TCvnGridSumItem::CreateItem(grid->column(0).name, QStringLiteral("0"), 3, 1)
                          << TCvnGridSumItem::CreateItem(grid->column(1).name, QString(), 4, 2);
    SaveGridDesign(grid, &designer);
    const QByteArray written = designer.GridDesign();

    // Gets only the text: no connection, summaries or default values, so what it holds after
    // loading came from the design.
    TCvnReportDesigner other;
    other.GridDesign() = written;
    DataGrid *second = CreateDBTableView(&host, &data);
    // This leaves the columns in result order, so it is the design that has to bring TUTAR to the
    // front.
    SyncGridColumns(second);
    LoadGridDesign(second, &other);
    EXPECT_TRUE(program.sink().entries().isEmpty());
    ASSERT_EQ(second->columnCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const GridColumn &a = grid->column(i);
        const GridColumn &b = second->column(i);
        const std::string field = a.fieldName.toStdString();
        EXPECT_EQ(b.fieldName, a.fieldName);
        EXPECT_EQ(b.name, a.name) << field;
        EXPECT_EQ(b.caption, a.caption) << field;
        EXPECT_EQ(b.visible, a.visible) << field;
        EXPECT_EQ(b.width, a.width) << field;
        EXPECT_EQ(b.groupIndex, a.groupIndex) << field;
        EXPECT_EQ(b.sortOrder, a.sortOrder) << field;
        EXPECT_EQ(b.sortIndex, a.sortIndex) << field;
        EXPECT_EQ(b.headerHint, a.headerHint) << field;
        EXPECT_EQ(b.tag, a.tag) << field;
        EXPECT_EQ(b.editor.kind, a.editor.kind) << field;
        EXPECT_EQ(b.editor.propertiesClass, a.editor.propertiesClass) << field;
        EXPECT_EQ(b.editor.displayFormat, a.editor.displayFormat) << field;
        EXPECT_EQ(b.editor.dateKind, a.editor.dateKind) << field;
        EXPECT_EQ(b.editor.keyFieldNames, a.editor.keyFieldNames) << field;
        EXPECT_EQ(b.editor.listFieldNames, a.editor.listFieldNames) << field;
        EXPECT_EQ(int(columnAlignment(b, second->model()->fieldOf(i))), int(columnAlignment(a, grid->model()->fieldOf(i))))
            << field;
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(b.summaries[size_t(p)].kind, p == 0 && i == 0   ? SummaryKind::Sum
                                                   : p == 1 && i == 0 ? SummaryKind::Max
                                                   : p == 2 && i == 1 ? SummaryKind::Count
                                                                      : SummaryKind::None)
                << field << " " << p;
    }
    EXPECT_EQ(other.FDefaultValues.value(second->column(1).name), QStringLiteral("A"));
    EXPECT_EQ(other.FDefaultValues2.value(second->column(1).name), QStringLiteral("Z"));
    EXPECT_EQ(other.SummaryItems.size(), 3);
    EXPECT_EQ(data.fieldDefs().at(data.fieldIndex(QStringLiteral("TUTAR"))).displayFormat, QStringLiteral("#,##0.00"))
        << "a number field takes its column's display format";
    SaveGridDesign(second, &other);
    EXPECT_EQ(other.GridDesign(), written) << "written again, the text is the same";
}

TEST_F(GridDesign, ADesignOfAListFileKeepsTheFilesColumnOrder)
{
    data.Open();
    SyncGridColumns(grid);
    ASSERT_EQ(fieldOrder(), (QStringList{QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")}));
    GridDesignText design;
    // YOK is a field the result does not have, and ADI is one the design does not mention.
    const QStringList order = {QStringLiteral("TARIH"), QStringLiteral("KODU"), QStringLiteral("YOK"), QStringLiteral("TUTAR")};
    int k = 0;
    for (const QString &field : order) {
        GridDesignText::Section &s = design.section(field);
        s.setValue(QStringLiteral("Index"), QString::number(6 * k + 1));
        s.setValue(QStringLiteral("ID"), QString::number(6 * k + 2));
        s.setValue(QStringLiteral("Caption"), field.toLower());
        s.setValue(QStringLiteral("FieldName"), field);
        s.setValue(QStringLiteral("Visible"), QStringLiteral("1"));
        ++k;
    }
    designer.GridDesign() = design.toBytes();
    // The positions are 1, 7, 13 and 19, and one past the end means last. Starting from KODU, ADI,
    // TUTAR, TARIH, the sections apply in turn: TARIH goes to 1, then KODU, the new YOK and TUTAR
    // each go to the end. ADI is left where the others put it, second.
    LoadGridDesign(grid, &designer);
    EXPECT_EQ(fieldOrder(), (QStringList{QStringLiteral("TARIH"), QStringLiteral("ADI"), QStringLiteral("KODU"),
                                         QStringLiteral("YOK"), QStringLiteral("TUTAR")}))
        << "each large position puts its column last in turn";
    SyncGridColumns(grid);
    EXPECT_EQ(fieldOrder(), (QStringList{QStringLiteral("TARIH"), QStringLiteral("ADI"), QStringLiteral("KODU"), QStringLiteral("TUTAR")}))
        << "a column whose field the result lacks goes once the data is open";
}

TEST_F(GridDesign, TheReaderIsLenientAndStopsAtAFailingSection)
{
    data.Open();
    SyncGridColumns(grid);
    // What the reader has to take: a comment, a key before the first section, blanks around names
    // and values, and a section name in another case than the field. SortOrder=7 is the value that
    // fails, so ADI is reported and the rest is dropped, including the second KODU section.
    designer.GridDesign() = QByteArray("; a comment\r\nstray=1\r\n  [ kodu ]  \r\n Caption = Kod \r\nWidth=abc\r\n"
                                       "[ADI]\r\nCaption=Ad\r\nSortOrder=7\r\n[TUTAR]\r\nCaption=Tutar\r\n[KODU]\r\nCaption=İkinci\r\n");
    LoadGridDesign(grid, &designer);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : ADI")});
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("KODU"))).caption, QStringLiteral("Kod"))
        << "the section before the failing one stays applied";
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("KODU"))).width, grid->newColumn(QStringLiteral("KODU")).width)
        << "a value that is no number keeps the current one";
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("TUTAR"))).caption, QStringLiteral("TUTAR"))
        << "sections after the failing one are not read";
}

// Items find their column by its generated name. The first is kind 5, an average, in place 1, the
// group footer; the second names no column and is passed over; the third is kind 0, which leaves
// the footer empty.
TEST_F(GridDesign, SummaryItemsGoOntoTheirColumns)
{
    data.Open();
    SyncGridColumns(grid);
    designer.SummaryItems << TCvnGridSumItem::CreateItem(QStringLiteral("ReportViewTUTAR"), QStringLiteral("0.0"), 5, 1)
                          << TCvnGridSumItem::CreateItem(QStringLiteral("ReportViewYOK"), QString(), 1, 0)
                          << TCvnGridSumItem::CreateItem(QStringLiteral("ReportViewKODU"), QString(), 0, 0);
    ApplySummaryItems(grid, &designer);
    const GridColumn &tutar = grid->column(grid->columnOfField(QStringLiteral("TUTAR")));
    EXPECT_EQ(tutar.summary(SummaryPosition::GroupFooter).kind, SummaryKind::Average);
    EXPECT_EQ(tutar.summary(SummaryPosition::GroupFooter).format, QStringLiteral("0.0"));
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("KODU"))).summary(SummaryPosition::Footer).kind, SummaryKind::None);
}

// The header hint of a lookup column holds its source, a table name or a whole SELECT. A table
// name is made into a statement from the key and list fields, while a SELECT is used as it is.
TEST_F(GridDesign, LookupColumnsReadTheirListFromTheirSource)
{
    sdm->DB->Execute(QStringLiteral("CREATE TABLE CARI (ID INT, ADI NVARCHAR(20), SOYAD NVARCHAR(20))"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO CARI VALUES (1, 'Ali', 'Kaya'), (2, 'Veli', 'Er')"));
    struct Case {
        const char *fault;
        QString source;
        QString keys;
        QString list;
        QString sql;
        bool runs;
    };
    // Without key fields the list field is not used and every column is selected. Semicolons
    // between list fields become commas, so key ID with ADI;SOYAD gives SELECT ID,ADI,SOYAD.
    const Case cases[] = {
        {"table_with_key_and_list", QStringLiteral("CARI"), QStringLiteral("ID"), QStringLiteral("ADI"),
         QStringLiteral("SELECT ID,ADI FROM CARI"), true},
        {"no_key_fields_takes_every_column", QStringLiteral("CARI"), QString(), QStringLiteral("ADI"),
         QStringLiteral("SELECT * FROM CARI"), true},
        {"two_list_fields_joined_for_the_statement", QStringLiteral("CARI"), QStringLiteral("ID"), QStringLiteral("ADI;SOYAD"),
         QStringLiteral("SELECT ID,ADI,SOYAD FROM CARI"), true},
        {"a_select_is_taken_whole", QStringLiteral("select ID, ADI from CARI where ID = 2"), QStringLiteral("ID"),
         QStringLiteral("ADI"), QStringLiteral("select ID, ADI from CARI where ID = 2"), true},
        {"a_source_that_does_not_run", QStringLiteral("YOK"), QString(), QString(), QStringLiteral("SELECT * FROM YOK"), false},
    };
    for (const Case &c : cases) {
        program.sink().clear();
        GridColumn col = column(QStringLiteral("KODU"), QStringLiteral("Müşteri"));
        col.headerHint = c.source;
        col.editor.kind = GridEditorKind::LookupCombo;
        col.editor.propertiesClass = kLookupComboEditorClass;
        col.editor.keyFieldNames = c.keys;
        col.editor.listFieldNames = c.list;
        grid->replaceColumns({col, column(QStringLiteral("ADI"), QStringLiteral("Adı"))});
        PrepareLookupColumns(grid, &designer);
        const GridColumn &prepared = grid->column(0);
        auto *list = qobject_cast<ReportQuery *>(prepared.editor.listSource.data());
        // Also holds for the source that does not run: the query is still attached, with its
        // statement, but inactive.
        ASSERT_NE(list, nullptr) << c.fault;
        EXPECT_EQ(list->objectName(), QStringLiteral("Q_KODU_%1").arg(prepared.id)) << c.fault;
        EXPECT_EQ(list->CommandText(), c.sql) << c.fault;
        EXPECT_EQ(list->Active(), c.runs) << c.fault;
        EXPECT_EQ(program.sink().messages(),
                  c.runs ? QStringList() : QStringList{QStringLiteral("Müşteri için oluşturulan SQL hatalı.\r\r") + c.sql})
            << c.fault;
        EXPECT_EQ(grid->column(1).editor.listSource, nullptr) << "a column without the lookup editor is left alone";
    }
}

TEST_F(GridDesign, ReadableLabelsFromFieldNames)
{
    const QPair<const char *, const char *> labels[] = {
        {"MUSTERI_ADI", "Musteri Adi"}, {"_X", " X"},     {"A_", "A_"},         {"kod", "Kod"},
        {"İL_KODU", "İl Kodu"},         {"AD  SOYAD", "Ad  Soyad"}, {"", ""}, {"TOPLAM_2024", "Toplam 2024"},
    };
    for (const auto &[field, label] : labels)
        EXPECT_EQ(ReadableFieldLabel(QString::fromUtf8(field)), QString::fromUtf8(label)) << field;

    grid->replaceColumns({column(QStringLiteral("MUSTERI_ADI"), QStringLiteral("MUSTERI_ADI")),
                          column(QStringLiteral("TUTAR"), QStringLiteral("Tutar (TL)")), column(QStringLiteral("KOD"), QString())});
    SetColumnCaptionsFromFieldNames(grid);
    EXPECT_EQ(grid->column(0).caption, QStringLiteral("Musteri Adi"));
    EXPECT_EQ(grid->column(1).caption, QStringLiteral("Tutar (TL)"));
    EXPECT_EQ(grid->column(2).caption, QString());
}

// LoadPageDesign() takes the stored bytes only when it can read them as its own settings.
// Otherwise the settings keep their values and the bytes stay with the designer, so loading does
// not throw away a page design of another kind.
TEST_F(GridDesign, APageDesignOfAnotherKindIsIgnoredAndKept)
{
    GridPageSettings settings;
    const QByteArray foreign = QByteArray("TdxPSPrintStyle") + QByteArray(3, '\0') + QByteArray(" Windows printer settings");
    designer.PreviewDesign() = foreign;
    LoadPageDesign(settings, designer);
    EXPECT_EQ(settings, GridPageSettings());
    EXPECT_EQ(designer.PreviewDesign(), foreign);

    GridPageSettings stored;
    stored.landscape = false;
    stored.marginLeft = 20;
    stored.footerTexts[2] = QStringLiteral("Sayfa [Sayfa #]");
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    stored.write(out);
    designer.PreviewDesign() = bytes;
    LoadPageDesign(settings, designer);
    EXPECT_EQ(settings, stored);

    // Ten bytes are only the start of valid settings. None of them may reach the object, so a
    // cut-off design leaves the defaults whole and not a mix.
    designer.PreviewDesign() = bytes.left(10);
    GridPageSettings untouched;
    LoadPageDesign(untouched, designer);
    EXPECT_EQ(untouched, GridPageSettings());
}

// The design frame's way: a server-mode grid over the report's statement, readable labels
// for its fields, columns made from them, the design applied.
TEST_F(GridDesign, AServerModeGridTakesReadableColumnsAndItsDesign)
{
    sdm->DB->Execute(QStringLiteral("CREATE TABLE MUSTERI (MUSTERI_KODU NVARCHAR(10), TOPLAM_TUTAR FLOAT)"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO MUSTERI VALUES ('A', 1), ('B', 2)"));
    ServerModeSource source;
    source.setConnection(*sdm->DB);
    source.setSql(QStringLiteral("SELECT MUSTERI_KODU, TOPLAM_TUTAR FROM MUSTERI"));
    source.setKeyFieldNames(QStringLiteral("MUSTERI_KODU"));
    source.open();
    // The source becomes active some time after open(), so the event loop has to run until then.
    // The next steps need its fields; after ten seconds the test stops with the source's error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.isActive(); }, 10000)) << source.errorText().toStdString();
    // Has to come before SyncGridColumns(), which takes the captions from the field labels:
    // MUSTERI_KODU arrives in the column as Musteri Kodu.
    SetFieldDisplayLabels(source);
    EXPECT_EQ(source.fields().at(1).displayLabel, QStringLiteral("Toplam Tutar"));
    DataGrid *view = CreateServerModeView(&host, source);
    SyncGridColumns(view);
    ASSERT_EQ(view->columnCount(), 2);
    EXPECT_EQ(view->column(0).caption, QStringLiteral("Musteri Kodu"));

    GridDesignText design;
    design.section(QStringLiteral("TOPLAM_TUTAR")).setValue(QStringLiteral("Index"), QStringLiteral("0"));
    design.section(QStringLiteral("TOPLAM_TUTAR")).setValue(QStringLiteral("Properties.DisplayFormat"), QStringLiteral("0.0"));
    design.section(QStringLiteral("TOPLAM_TUTAR")).setValue(QStringLiteral("Properties"), kCurrencyEditorClass);
    designer.GridDesign() = design.toBytes();
    LoadGridDesign(view, &designer);
    EXPECT_EQ(view->column(0).fieldName, QStringLiteral("TOPLAM_TUTAR"));
    EXPECT_EQ(view->column(0).editor.kind, GridEditorKind::Currency);
    // The field list keeps the order of the statement, so the amount is still field 1 although its
    // column has moved to 0.
    EXPECT_EQ(source.fields().at(1).displayFormat, QStringLiteral("0.0")) << "a number field takes the format";
    // The source is local to the test while the view hangs on the fixture's host, which lives
    // longer. Freeing the view here keeps it from outliving its source.
    FreeGridView(view);
}

// FreeGridView() deletes the view at once and clears the caller's pointer, so a second call with
// that pointer has nothing to do. The QPointer shows the deletion, which the cleared pointer alone
// would not.
TEST_F(GridDesign, ViewsAreMadeAndFreed)
{
    ServerModeSource source;
    DataGrid *view = CreateServerModeView(&host, source);
    EXPECT_EQ(view->parent(), &host);
    EXPECT_EQ(view->serverModeSource(), &source);
    QPointer<DataGrid> watched = view;
    FreeGridView(view);
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(watched.isNull());
    FreeGridView(view);

    QUuid guid;
    NewReportGuid(guid);
    EXPECT_FALSE(guid.isNull());
}
