#pragma once

#include "login/TFLogin.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;

// A company box whose list is prepared right before it drops down.
class SirketKutusu;

// The login with company choice: a company is a row of SIRKETLER in the setup database
// with its connection string. Choosing one reopens the main connection on that company
// before the user is checked, so the user logs in against that company's USER table and
// every later query runs on it.
class TFLogin2 : public TFLogin {
    Q_OBJECT
public:
    explicit TFLogin2(QWidget *parent = nullptr);

    QLabel *lblSIRKET;
    QComboBox *DBLSIRKET;   // SIRKETADI shown, SIRKETID as the item data

    void BtnOkClick() override;
    void EUserKoduExit() override;
    void DBLSIRKETExit();
    // Before the list drops down: the companies of this program kind that the typed user
    // may choose.
    void DBLSIRKETPropertiesInitPopup();
    // The chosen company's id (empty when none).
    QString SeciliSirketId() const;
    // The company list, after the system password; the box's list is read again after it.
    QAction *mnuSirketTanimlari;
    void SirketTanimlariClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tSIRKETLERAc(const QString &filter);
    void sirketeBaglan();
    void sirketKutusunuGoster(bool visible);
};

// Opens the login with company choice modally through the form opener (the main form
// does when it shows); its result is the dialog's modal result.
int SirketliGirisiAc(QWidget *sender = nullptr);

// Columns of SIRKETLER added by later versions and the company rights table.
void SirketTablolariniHazirla();
// SIRKETLER with the main connection's database as its first company.
void SirketTablosunuYarat();
