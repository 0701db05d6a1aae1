#pragma once

#include "formml/FormMLU.h"
#include "messages/MessageSink.h"

class DataSet;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The suite's login: authenticates a user against USER of the main database (and, while
// the web-service login is on, against the central login service first), chooses the
// interface language, fills the session fields of the data module and records the access.
// Closing it without a successful login ends the program.
class TFLogin : public TFormML {
    Q_OBJECT
public:
    explicit TFLogin(QWidget *parent = nullptr);
    ~TFLogin() override;

    QLabel *lblKodu;
    QLabel *lblPwd;
    QLabel *lblDil;
    QLineEdit *EUserKodu;
    QLineEdit *ESifre;
    QComboBox *DBLLang;     // LANGCODE of the setup database; the item data is the code
    QPushButton *BtnOk;
    QPushButton *btnCancel;

    // Set by a successful login; any close without it ends the program.
    bool GirisYapildi() const { return m_girisYapildi; }

    virtual void BtnOkClick();
    void btnCancelClick();
    virtual void EUserKoduEnter();
    virtual void EUserKoduExit();
    void DBLLangPropertiesChange();
    // Code and password boxes upper case while the web-service login is off.
    void UserKoduSifreCharCaseAyarla();
    bool WebServisGirisiYap();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The grid the descendant adds its rows to (row 3 is free for it).
    QGridLayout *Izgara;

private:
    void tlangCodeAc();
    // Logs the typed code out of the login service, and the session's user when another.
    void webServistenCik();
    void userTableUpToDate();
    void encodeStoredPasswords();
    void addFirstUsers();
    // The language of the login's own texts: the one chosen in the language box (typed
    // in, or the user's own), else the machine's. A box shows them with buttons of the
    // same language.
    bool girisTurkce() const;
    OnayCevabi girisMesaji(MesajTuru tur, const QString &turkce, const QString &ingilizce);
    void applyLanguage();
    void setBranch(DataSet &user);
    void afterLogin();

    std::unique_ptr<DataSet> m_user;
    bool m_girisYapildi = false;
    bool m_buyukHarf = true;
};
