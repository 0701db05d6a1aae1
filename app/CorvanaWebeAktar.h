#pragma once

#include "TablolarTablosu.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class CloseUpComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class LogMemo;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QItemSelectionModel;
class TCorvanaDB;

// The program's only window: the web login, the endpoint and page-size settings, the
// web edition's table list, the transfer and check, and the transfer log.
class TFCorvanaWebeAktar : public QWidget {
    Q_OBJECT
public:
    explicit TFCorvanaWebeAktar(QWidget *parent = nullptr);
    ~TFCorvanaWebeAktar() override;

    // Event handlers.
    void FormShow(QObject *Sender);
    void btnLoginClick(QObject *Sender);
    void btnSPATabloGetirClick(QObject *Sender);
    void btnKapatClick(QObject *Sender);
    void btnSecileniAktarClick(QObject *Sender);
    void btnAktarimKontrolClick(QObject *Sender);
    void cbProgramPropertiesCloseUp(QObject *Sender);
    void btnURLKaydetClick(QObject *Sender);
    // Refuses a page size outside 0..300 (the edit keeps its old value).
    void spnKayitSayisiPropertiesValidate(QObject *Sender, QVariant &DisplayValue, QString &ErrorText, bool &Error);
    void btnKiboTabloAlClick(QObject *Sender);
    void btnAktarimClick(QObject *Sender);

    void JSONdanTabloGetir(const QString &ApiResponse);
    // Adds a line to the transfer log: the memo (failures, or every line while
    // cbSureLogaYaz is ticked) and the day's log file (every line), secrets masked.
    void LogaYaz(const QString &Str, bool HataMsg);
    // Logs that `request` went once more on a new connection, and why.
    std::function<void(const QString &)> resentLogger(const QString &request);

    // Login token of the web edition; empty until a login succeeds.
    QString TokenStr;
    // Every request goes to it.
    QString EndPointURL;
    // Rows per page, as stored in the settings.
    QString KayitSayisi;
    // One check box per table-list row, by the row's position from 1 (index 0 unused).
    QList<QPointer<QCheckBox>> TabloKutulari;
    // Tables whose display name begins with "Kibo", at most 16.
    QStringList KiboTablolari;

    // Controls.
    QTabWidget *PC;
    QWidget *cxTabSheet1;
    QGroupBox *pnlMain;
    QPushButton *btnAktarim;
    QGroupBox *cxGroupBox2;
    QLabel *cxLabel1;
    QLineEdit *txtTenant;
    QLabel *cxLabel2;
    QLineEdit *txtUserCode;
    QLabel *cxLabel3;
    QLineEdit *txtPassword;
    QPushButton *btnLogin;
    QPushButton *btnKapat;
    QLabel *Lmsg;
    QPushButton *btnSPATabloGetir;
    QLabel *cxLabel5;
    CloseUpComboBox *cbProgram;
    QGroupBox *cxGroupBox3;
    QLabel *cxLabel4;
    QLineEdit *txtURL;
    QLabel *cxLabel6;
    QSpinBox *spnKayitSayisi;
    QPushButton *btnURLKaydet;
    QGroupBox *cxGroupBox4;
    QLineEdit *txtKiboDb;
    QPushButton *btnKiboTabloAl;
    QWidget *cxTabSheet2;
    QGroupBox *cxGroupBox1;
    QPushButton *btnSecileniAktar;
    QCheckBox *cbKontrol;
    QPushButton *btnAktarimKontrol;
    QWidget *grdTablolar;
    QTableView *dbgTablolar;
    QWidget *tbLog;
    LogMemo *mmLog;
    QCheckBox *cbSureLogaYaz;
    TablolarTablosu *tTablolar;
    QItemSelectionModel *dsTablolar;
    // The transfer's own connection.
    TCorvanaDB *CON;

    // True while an operation runs; its buttons are disabled meanwhile.
    bool busy() const { return m_busy; }

    // Time-outs of the web edition's requests (tests shorten them).
    int LoginTimeoutMs;
    int RequestTimeoutMs;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Disables the form's operation buttons for the length of one operation, so that a
    // second one cannot start while this one lets the message loop run.
    class Busy {
    public:
        explicit Busy(TFCorvanaWebeAktar &form);
        ~Busy();
        // The button is to be enabled when the operation ends.
        void enableAfterwards(QPushButton *button);

    private:
        TFCorvanaWebeAktar &m_form;
        QList<QPair<QPushButton *, bool>> m_buttons;
    };

    void buildPage1();
    void buildPage2();
    void buildLogPage();
    void buildGrid();
    void fitGridColumns();
    void showGridColumnMenu(const QPoint &pos);
    void connectHandlers();
    void layTableCheckBoxes();
    void setStatus(const QString &text);
    void pageSizeEdited();

    enum class PageLog { OneTable, AllTables };
    // Reads the table's pages on CON and posts each; a refused or failed post is logged
    // and the next page follows. A failing page read ends it with that failure.
    void transferPages(const TabloSatiri &row, int position, const QString &condition, PageLog style);
    // Asks the web edition which of the table's unconfirmed keys it holds and flags them.
    void checkTransfer(const TabloSatiri &row);
    void openTransferConnection();
    // Why the row's where-condition cannot be used (for the log and the user), or empty
    // when it is one condition; a refused table is neither transferred nor checked.
    QString conditionRefusalText(const TabloSatiri &row) const;
    // Logs the refusal as a failure; true when the condition was refused.
    bool refuseCondition(const TabloSatiri &row);
    // Refuses a transfer whose page size would send nothing.
    void requirePagesOfRows() const;

    bool m_busy = false;
    int m_acceptedPageSize = 300;
};
