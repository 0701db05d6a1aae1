#pragma once

#include "formml/FormMLU.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TCorvanaDB;

// Database operations: choose the database of the main connection (a SQLite database file
// in the folder DB beside the program, which stands where the suite has its Jet files, or
// a database of a server), or create a new company
// database. The choice is written to the database INI file, the main connection reopens on
// it and the logged-in user is checked again there. It opens by itself when the INI file
// gives no usable connection.
class TFDYSec : public TFormML {
    Q_OBJECT
public:
    explicit TFDYSec(QWidget *parent = nullptr);
    ~TFDYSec() override;

    QTabWidget *PC;
    QListWidget *FLB;            // page 0: the SQLite database files of DB/
    QGroupBox *grpServer;
    QLabel *lblServer;
    QLabel *lblUser;
    QLabel *lblPsd;
    QLineEdit *ESQLServerName;
    QLineEdit *ESQLServerUser;
    QLineEdit *ESQLServerPsd;    // empty at show: an empty box keeps the stored password
    QPushButton *RServer;
    QGroupBox *grpYeni;
    QLabel *lblYeniDBAdi;
    QLineEdit *EDBName;
    QPushButton *YSKur;
    QProgressBar *PB;
    QListWidget *dbg;            // the server's databases (column NAME)
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;

    void RServerClick();
    void RGDBClick();
    void BtnPostClick();
    void YSKurClick();
    // Asks an encoded password (the stored form of "Pswd Encrypted") and shows it decoded.
    void lblYeniDBAdiClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString password() const;
    QString connectionString() const;
    void fillFileList();
    void listDatabases();
    // Stops with a message when the password holds a character "Pswd Encrypted" cannot hold.
    void requireStorablePassword();
    // Stops with a message naming the file when the file of DB/ is no company database of
    // this program kind (not a SQLite database, or one without the kind's table).
    void requireCompanyFile(const QString &name);
    void writeServerParams();
    void recheckUser();

    TCorvanaDB *DBC;
    bool m_listOpen = false;
};

// Installs the dialog as the one the main connection opens when it has no usable
// connection parameters.
void VeritabaniSecimDiyalogunuKur();
