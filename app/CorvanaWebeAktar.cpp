/*
 * Builds the transfer window at fixed pixel positions, wires its controls to their handlers, loads
 * the stored settings when the window is shown and writes the transfer log. The constructor makes
 * the table-list model and the connection first, then the three tab pages, and connects the
 * signals last, once the pointers they use are set. The model and the grid's selection follow each
 * other's current row. While a Busy object lives, the operation buttons are disabled and
 * closeEvent refuses to close the window. LogaYaz masks a line before either the memo or the day's
 * file gets it.
 */
#include "CorvanaWebeAktar.h"

#include "CloseUpComboBox.h"
#include "LogMemo.h"
#include "SuiteLogin.h"
#include "db/TCorvanaDB.h"
#include "migration/SchemaSteps.h"
#include "sdm/FileLogs.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/Settings.h"
#include "webedition/Endpoints.h"
#include "webedition/JsonPost.h"
#include "webedition/LogClock.h"
#include "webedition/LogMasking.h"
#include "webedition/WebPassword.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include <limits>

namespace {

// A width or height below zero is taken from the widget's own preferred size, so text and font
// must be set before the call. A text box given width 161 and no height keeps 161 and gets the
// height its font asks for. Positions are relative to the widget's parent.
template <typename W>
W *place(W *w, const char *name, int left, int top, int width = -1, int height = -1)
{
    w->setObjectName(QString::fromLatin1(name));
    if (width < 0 || height < 0) {
        w->adjustSize();
        if (width < 0)
            width = w->width();
        if (height < 0)
            height = w->height();
    }
    w->setGeometry(left, top, width, height);
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    return place(new QPushButton(text, parent), name, left, top, width, height);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    return place(new QLabel(text, parent), name, left, top);
}

QLineEdit *textBox(QWidget *parent, const char *name, const QString &hint, int left, int top, int width)
{
    auto *e = new QLineEdit(parent);
    e->setToolTip(hint);
    return place(e, name, left, top, width);
}

QGroupBox *groupBox(QWidget *parent, const char *name, const QString &title, int left, int top, int width,
                    int height)
{
    return place(new QGroupBox(title, parent), name, left, top, width, height);
}

// A label left of its edit keeps the form's font, tightened just enough that its text ends
// before the edit instead of running into it.
void endBefore(QLabel *label, const QWidget *edit)
{
    // The pixels the text may take, less one as a gap: a label at 11 before an edit at 112 has
    // 100. Both must share a parent, or their x values cannot be compared. The loop measures the
    // unchanged font first, then tightens by one percent at a time and stops at 90, even if the
    // text is still too wide.
    const int room = edit->x() - label->x() - 1;
    QFont f = label->font();
    for (int spacing = 99; spacing >= 90 && QFontMetrics(f).horizontalAdvance(label->text()) > room; --spacing)
        f.setLetterSpacing(QFont::PercentageSpacing, spacing);
    label->setFont(f);
    label->adjustSize();
}

// Base widths of the grid's columns, in the grid's order; fitting scales them.
const int kColumnWidths[TablolarTablosu::ColumnCount] = {40, 36, 166, 115, 455, 168, 146, 204, 93};

} // namespace

// Notes each button's state before disabling it, so a button that was already disabled, as
// btnAktarim is at first, does not come back enabled. Use one at a time: the end of an inner one
// would clear m_busy while the outer operation still runs.
TFCorvanaWebeAktar::Busy::Busy(TFCorvanaWebeAktar &form) : m_form(form)
{
    m_form.m_busy = true;
    for (QPushButton *b : {form.btnLogin, form.btnSPATabloGetir, form.btnSecileniAktar, form.btnAktarimKontrol,
                           form.btnKiboTabloAl, form.btnURLKaydet, form.btnAktarim, form.btnKapat}) {
        m_buttons.append({b, b->isEnabled()});
        b->setEnabled(false);
    }
}

// Changes the noted state, not the button: enabling the button directly during the operation would
// be undone by the destructor. A button that is not in the list is ignored.
void TFCorvanaWebeAktar::Busy::enableAfterwards(QPushButton *button)
{
    for (auto &entry : m_buttons)
        if (entry.first == button)
            entry.second = true;
}

// Runs however the operation's scope is left, by an early return or an exception too, so the form
// cannot stay locked.
TFCorvanaWebeAktar::Busy::~Busy()
{
    for (const auto &[b, enabled] : m_buttons)
        b->setEnabled(enabled);
    m_form.m_busy = false;
}

TFCorvanaWebeAktar::TFCorvanaWebeAktar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FCorvanaWebeAktar"));
    setWindowTitle(QStringLiteral("CorvanaWebeAktar"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    setFont(f);
    resize(1405, 645);
    LoginTimeoutMs = kLoginTimeoutMs;
    RequestTimeoutMs = kRequestTimeoutMs;

    // Must exist before buildPage2, whose grid takes it as its model.
    tTablolar = new TablolarTablosu(this);
    CON = new TCorvanaDB(QStringLiteral("CON"), this);
    CON->LoginPrompt = false;

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(PC);
    buildPage1();
    buildPage2();
    buildLogPage();
    PC->setCurrentIndex(0);

    // A child of the form rather than of a page, so it stays visible on all three tabs. It lies
    // outside the layout, over the top edge of the tab widget, and needs raise() to be drawn above
    // it.
    cbSureLogaYaz = new QCheckBox(QStringLiteral("Aktarım sürelerini loga yaz"), this);
    place(cbSureLogaYaz, "cbSureLogaYaz", 928, 1);
    cbSureLogaYaz->setChecked(true);
    // Without this the check box would not paint the Window colour set below.
    cbSureLogaYaz->setAutoFillBackground(true);
    QPalette moneyGreen = cbSureLogaYaz->palette();
    moneyGreen.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    cbSureLogaYaz->setPalette(moneyGreen);
    cbSureLogaYaz->raise();

    // Has to follow the page builders, since it connects controls that they create.
    connectHandlers();
}

TFCorvanaWebeAktar::~TFCorvanaWebeAktar() = default;

// Controls inside a group box are placed relative to that box, so moving the box takes them along.
// No layout manages them: a longer caption needs its own room.
void TFCorvanaWebeAktar::buildPage1()
{
    // Made without a parent; addTab hands the page to PC, which then owns it.
    cxTabSheet1 = new QWidget;
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    PC->addTab(cxTabSheet1, QStringLiteral("Aktarım Bilgileri"));
    pnlMain = new QGroupBox(cxTabSheet1);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *fill = new QVBoxLayout(cxTabSheet1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pnlMain);

    btnAktarim = button(pnlMain, "btnAktarim", QStringLiteral("Aktarımı Başlat"), 422, 17, 291, 43);
    btnAktarim->hide();
    btnAktarim->setEnabled(false);

    cxGroupBox2 = groupBox(pnlMain, "cxGroupBox2", QStringLiteral("Corvana Web Login"), 11, 94, 286, 198);
    cxLabel1 = label(cxGroupBox2, "cxLabel1", QStringLiteral("Otel Id"), 11, 32);
    txtTenant = textBox(cxGroupBox2, "txtTenant", QStringLiteral("Otel Id giriniz"), 112, 31, 161);
    cxLabel2 = label(cxGroupBox2, "cxLabel2", QStringLiteral("Kullanıcı Kodu"), 11, 68);
    txtUserCode = textBox(cxGroupBox2, "txtUserCode", QStringLiteral("Kullanıcı kodu giriniz"), 112, 67, 161);
    cxLabel3 = label(cxGroupBox2, "cxLabel3", QStringLiteral("Şifre"), 11, 100);
    txtPassword = textBox(cxGroupBox2, "txtPassword", QStringLiteral("Şifre giriniz"), 112, 99, 161);
    txtPassword->setEchoMode(QLineEdit::Password);
    btnLogin = button(cxGroupBox2, "btnLogin", QStringLiteral("Login"), 144, 143, 129, 34);
    // Runs after the edits are placed, because the room for each label is measured up to its
    // edit's x.
    endBefore(cxLabel1, txtTenant);
    endBefore(cxLabel2, txtUserCode);
    endBefore(cxLabel3, txtPassword);

    btnKapat = button(pnlMain, "btnKapat", QStringLiteral("Kapat"), 719, 19, 129, 41);
    btnKapat->hide();
    Lmsg = label(pnlMain, "Lmsg", QString(), 422, 66);
    btnSPATabloGetir = button(pnlMain, "btnSPATabloGetir", QStringLiteral("Aktarım Tablolarını Getir"), 11, 298, 286, 42);
    cxLabel5 = label(pnlMain, "cxLabel5", QStringLiteral("Webe Aktarılacak Program"), 22, 19);
    cbProgram = new CloseUpComboBox(pnlMain);
    cbProgram->addItems({QStringLiteral("Corvana"), QStringLiteral("SPA"), QStringLiteral("KPZ"), QStringLiteral("Personel")});
    cbProgram->setCurrentIndex(0);
    place(cbProgram, "cbProgram", 22, 43, 275);

    cxGroupBox3 = groupBox(pnlMain, "cxGroupBox3", QStringLiteral("Aktarım Parametreleri"), 11, 346, 286, 143);
    cxLabel4 = label(cxGroupBox3, "cxLabel4", QStringLiteral("API Servis URL"), 3, 24);
    txtURL = textBox(cxGroupBox3, "txtURL", QStringLiteral("API Servis URL"), 3, 48, 280);
    // The smaller font comes after placing, so the edit keeps the height that the form's font gave
    // it.
    QFont small = txtURL->font();
    small.setPixelSize(12);
    txtURL->setFont(small);
    cxLabel6 = label(cxGroupBox3, "cxLabel6", QStringLiteral("Her İstekte Gönd. Kayıt Sayısı"), 3, 77);
    spnKayitSayisi = new QSpinBox(cxGroupBox3);
    spnKayitSayisi->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The spin box must not clamp by itself: with Qt's default range of 0 to 99 a stored 300 would
    // be shown as 99. Typed values are dealt with in pageSizeEdited.
    spnKayitSayisi->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    place(spnKayitSayisi, "spnKayitSayisi", 3, 104, 207);
    btnURLKaydet = button(cxGroupBox3, "btnURLKaydet", QStringLiteral("Kaydet"), 210, 104, 75, 25);

    cxGroupBox4 = groupBox(pnlMain, "cxGroupBox4", QStringLiteral("Kibo Aktarım"), 11, 492, 286, 69);
    txtKiboDb = textBox(cxGroupBox4, "txtKiboDb", QStringLiteral("KIBO vertabanı"), 3, 20, 135);
    btnKiboTabloAl = button(cxGroupBox4, "btnKiboTabloAl", QStringLiteral("KIBO Tablolarını Al"), 144, 20, 139, 25);
}

void TFCorvanaWebeAktar::buildPage2()
{
    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    PC->addTab(cxTabSheet2, QStringLiteral("Aktarılacak Tablolar"));
    auto *layout = new QVBoxLayout(cxTabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    cxGroupBox1 = new QGroupBox(cxTabSheet2);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    // The controls inside have fixed positions and no layout, so the box cannot work out a height
    // for the page's layout by itself.
    cxGroupBox1->setFixedHeight(65);
    layout->addWidget(cxGroupBox1);
    btnSecileniAktar = button(cxGroupBox1, "btnSecileniAktar", QStringLiteral("Sadece Seçileni Aktar"), 16, 19, 257, 35);
    cbKontrol = place(new QCheckBox(QStringLiteral("Aktarılmışları Kontrol Et"), cxGroupBox1), "cbKontrol", 279, 21);
    cbKontrol->hide();
    btnAktarimKontrol = button(cxGroupBox1, "btnAktarimKontrol", QStringLiteral("Aktarım Kontrol"), 855, 24, 178, 35);

    buildGrid();
    layout->addWidget(grdTablolar);
}

// Expects cxTabSheet2 and tTablolar to exist. It keeps two notions of the current row in step: the
// model's own, which the navigator moves, and the view's, which mouse and keyboard move.
void TFCorvanaWebeAktar::buildGrid()
{
    grdTablolar = new QWidget(cxTabSheet2);
    grdTablolar->setObjectName(QStringLiteral("grdTablolar"));
    auto *layout = new QVBoxLayout(grdTablolar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    dbgTablolar = new QTableView(grdTablolar);
    dbgTablolar->setObjectName(QStringLiteral("dbgTablolar"));
    dbgTablolar->setModel(tTablolar);
    dbgTablolar->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgTablolar->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgTablolar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTablolar->verticalHeader()->hide();
    // Not needed, as fitGridColumns scales the visible columns to the viewport's width.
    dbgTablolar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < TablolarTablosu::ColumnCount; ++c)
        dbgTablolar->setColumnWidth(c, kColumnWidths[c]);
    // Hidden at the start, but the header's context menu can show them.
    for (int c : {TablolarTablosu::RecNo, TablolarTablosu::WEBTABLENAME, TablolarTablosu::WEBFIELD})
        dbgTablolar->setColumnHidden(c, true);
    dbgTablolar->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgTablolar->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TFCorvanaWebeAktar::showGridColumnMenu);
    // The filter sits on the viewport because its width is the one the columns must fill; it also
    // changes when a vertical scroll bar comes or goes.
    dbgTablolar->viewport()->installEventFilter(this);
    // Fetched after setModel, which gives the view a new selection model; one taken earlier would
    // be the wrong object to connect to.
    dsTablolar = dbgTablolar->selectionModel();
    dsTablolar->setObjectName(QStringLiteral("dsTablolar"));
    layout->addWidget(dbgTablolar);

    // The navigator under the grid.
    auto *navigator = new QWidget(grdTablolar);
    navigator->setObjectName(QStringLiteral("grdTablolarNavigator"));
    auto *buttons = new QHBoxLayout(navigator);
    buttons->setContentsMargins(2, 2, 2, 2);
    // The targets are functions so that they are worked out at the click, from the row and count
    // of that moment. With five rows the last button gives 4; with an empty list it gives -1.
    const struct {
        const char *text;
        std::function<int()> target;
    } moves[] = {{"|<", [] { return 0; }},
                 {"<", [this] { return tTablolar->current() - 1; }},
                 {">", [this] { return tTablolar->current() + 1; }},
                 {">|", [this] { return tTablolar->count() - 1; }}};
    for (const auto &m : moves) {
        auto *b = new QToolButton(navigator);
        b->setText(QString::fromLatin1(m.text));
        // Copies the target into the handler, because the moves array is gone once buildGrid
        // returns.
        connect(b, &QToolButton::clicked, this, [this, target = m.target] { tTablolar->setCurrent(target()); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addWidget(navigator);

    // No current row in the view is passed on to the model as -1.
    connect(dsTablolar, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { tTablolar->setCurrent(current.isValid() ? current.row() : -1); });
    // The row comparison stops the two connections from answering each other, and it keeps the
    // column the user clicked: by then the view is already on that row. NoUpdate moves the current
    // cell without touching the selection, so several selected rows survive a navigator click. A
    // row of -1 leaves the view as it is.
    connect(tTablolar, &TablolarTablosu::currentChanged, this, [this](int row) {
        if (row >= 0 && dsTablolar->currentIndex().row() != row)
            dsTablolar->setCurrentIndex(tTablolar->index(row, TablolarTablosu::Sira), QItemSelectionModel::NoUpdate);
    });
}

// Shares the viewport's width among the visible columns in proportion to their base widths. With
// base widths 40, 36 and 166 (242 together) in 484 pixels, the first two get 80 and 72 and the
// last the remaining 332. It starts from kColumnWidths rather than from the present widths, so
// repeated resizing does not add up rounding errors.
void TFCorvanaWebeAktar::fitGridColumns()
{
    int total = 0;
    QList<int> visible;
    for (int c = 0; c < TablolarTablosu::ColumnCount; ++c)
        if (!dbgTablolar->isColumnHidden(c)) {
            visible << c;
            total += kColumnWidths[c];
        }
    // Can be zero or less before the view is laid out, and total is zero when all columns are
    // hidden; the widths then stay as they are.
    const int width = dbgTablolar->viewport()->width();
    if (total <= 0 || width <= 0)
        return;
    int used = 0;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        // Integer division rounds down, so the last visible column takes what is left and no gap
        // remains at the right edge.
        const int w = i + 1 == visible.size() ? width - used : kColumnWidths[visible[i]] * width / total;
        // Keeps a column at least 10 pixels wide in a very narrow window.
        dbgTablolar->setColumnWidth(visible[i], qMax(10, w));
        used += w;
    }
}

// Builds the menu anew at each request, so its ticks match the columns' present state.
void TFCorvanaWebeAktar::showGridColumnMenu(const QPoint &pos)
{
    QMenu menu(this);
    for (int c = 0; c < TablolarTablosu::ColumnCount; ++c) {
        QAction *a = menu.addAction(tTablolar->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        a->setCheckable(true);
        a->setChecked(!dbgTablolar->isColumnHidden(c));
        // Connected after setChecked, so that setting the first tick does not itself count as a
        // change and refit the grid.
        connect(a, &QAction::toggled, this, [this, c](bool on) {
            dbgTablolar->setColumnHidden(c, !on);
            fitGridColumns();
        });
    }
    // The position arrives relative to the header, so the header has to map it. exec returns only
    // after the menu has closed, which is why the menu can live on the stack.
    menu.exec(dbgTablolar->horizontalHeader()->mapToGlobal(pos));
}

// Only watches the viewport: the event is passed on, so the view still handles its own resize.
bool TFCorvanaWebeAktar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgTablolar->viewport() && event->type() == QEvent::Resize)
        fitGridColumns();
    return QWidget::eventFilter(watched, event);
}

// Creates the memo that LogaYaz writes to, so nothing may be logged before this has run.
void TFCorvanaWebeAktar::buildLogPage()
{
    tbLog = new QWidget;
    tbLog->setObjectName(QStringLiteral("tbLog"));
    PC->addTab(tbLog, QStringLiteral("Aktarım Logları"));
    mmLog = new LogMemo(tbLog);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    auto *fill = new QVBoxLayout(tbLog);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(mmLog);
}

// Each handler gets its own control as Sender; the lambdas drop the checked flag that clicked
// carries.
void TFCorvanaWebeAktar::connectHandlers()
{
    connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(btnLogin); });
    connect(btnSPATabloGetir, &QPushButton::clicked, this, [this] { btnSPATabloGetirClick(btnSPATabloGetir); });
    connect(btnKapat, &QPushButton::clicked, this, [this] { btnKapatClick(btnKapat); });
    connect(btnSecileniAktar, &QPushButton::clicked, this, [this] { btnSecileniAktarClick(btnSecileniAktar); });
    connect(btnAktarimKontrol, &QPushButton::clicked, this, [this] { btnAktarimKontrolClick(btnAktarimKontrol); });
    connect(cbProgram, &CloseUpComboBox::closedUp, this, [this] { cbProgramPropertiesCloseUp(cbProgram); });
    connect(btnURLKaydet, &QPushButton::clicked, this, [this] { btnURLKaydetClick(btnURLKaydet); });
    // Comes on Enter or when the box loses focus, so half-typed numbers are not judged.
    connect(spnKayitSayisi, &QSpinBox::editingFinished, this, &TFCorvanaWebeAktar::pageSizeEdited);
    connect(btnKiboTabloAl, &QPushButton::clicked, this, [this] { btnKiboTabloAlClick(btnKiboTabloAl); });
    connect(btnAktarim, &QPushButton::clicked, this, [this] { btnAktarimClick(btnAktarim); });
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored, and must not reload the settings over what the user has typed. A show() after a hide()
// in the program does run FormShow again.
void TFCorvanaWebeAktar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TFCorvanaWebeAktar::closeEvent(QCloseEvent *event)
{
    // Closing in the middle of an operation would end the program under it.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// The label is created empty and no layout resizes it, so without adjustSize a new text would be
// cut off.
void TFCorvanaWebeAktar::setStatus(const QString &text)
{
    Lmsg->setText(text);
    Lmsg->adjustSize();
}

// Sets up the form at each show: login, stored settings into the controls, then the startup
// schema.
void TFCorvanaWebeAktar::FormShow(QObject *)
{
    openSuiteLogin();

    // The stored address wins; corvanaEndpoint() is the fallback. The box and EndPointURL start
    // out equal.
    EndPointURL = ParamGetir(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), corvanaEndpoint());
    txtURL->setText(EndPointURL);
    KayitSayisi = ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"),
                             QStringLiteral("300"));
    // A stored text that is no whole number, such as 12.5, leaves both the box and
    // m_acceptedPageSize unchanged, while KayitSayisi keeps the text as stored. A text of 50 with
    // blanks around it counts as 50.
    bool whole = false;
    const int pageSize = KayitSayisi.trimmed().toInt(&whole);
    if (whole) {
        spnKayitSayisi->setValue(pageSize);
        m_acceptedPageSize = pageSize;
    }

    txtTenant->setText(ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Tenant"), QString()));
    txtUserCode->setText(ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Kodu"), QString()));
    txtPassword->setText(
        readWebPassword(ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), QString())));

    PC->setCurrentIndex(0);
    TakipAktif = false;
    SqlZamanlamaIzi = false;

    SilmeKorumasiniKapat();
    // Its destructor makes both closing calls when FormShow is left, also when createStartupSchema
    // throws. It is declared after SilmeKorumasiniKapat, so a failure inside that call does not
    // trigger them.
    struct Restore {
        ~Restore()
        {
            BekleFormuKapat();
            SilmeKorumasiniAc();
        }
    } restore;
    createStartupSchema();
}

void TFCorvanaWebeAktar::LogaYaz(const QString &Str, bool HataMsg)
{
    // Masked once, before the branches, so memo and file get the same text and neither gets the
    // raw one. Since the memo is a widget, call this from the GUI thread; that also keeps the
    // unguarded statics below to one thread.
    const QString line = maskSecrets(Str);
    if (HataMsg || cbSureLogaYaz->isChecked())
        mmLog->addOnTop(line);
    else
        mmLog->trim();
    // The day's file, its name made again only when the day changes.
    static QDate day;
    static QString file;
    // Read on each call, so a transfer that runs past midnight goes on in the new day's file. The
    // static day starts out invalid, which makes the first call build the name.
    const QDate today = logClockNow().date();
    if (today != day) {
        day = today;
        // For 5 January 2026 this gives AktarimLog_2026_01_05.log.
        file = QStringLiteral("AktarimLog_") + today.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
    }
    // Outside the condition above: the file gets the line even when the memo does not.
    DosyaLogYaz(file, line);
}

// The returned function holds its own copy of the request text but a plain pointer to the form, so
// it must not be called after the form is gone. The line is logged as no failure, so the memo
// shows it only while cbSureLogaYaz is ticked.
std::function<void(const QString &)> TFCorvanaWebeAktar::resentLogger(const QString &request)
{
    return [this, request](const QString &why) { LogaYaz(request + QStringLiteral(" yeniden gönderildi: ") + why, false); };
}

void TFCorvanaWebeAktar::btnKapatClick(QObject *)
{
    // Goes through closeEvent, so it is refused like any other close while an operation runs.
    close();
}
