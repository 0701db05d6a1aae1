#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Composes the stored (ADO) form of a connection string: a SQL Server database (server,
// database, login and password, typed with echo off) or a SQLite file. "Bağlantıyı Sına"
// opens a connection on it and says whether it opened. The password is never traced or
// logged; the composed text is what the caller stores.
class ConnectionStringComposer : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionStringComposer(QWidget *parent = nullptr);

    enum Saglayici { SqlServer = 0, SqliteDosyasi = 1 };
    struct Degerler {
        Saglayici saglayici = SqlServer;
        QString sunucu, veritabani, kullanici, sifre;
        QString dosya;   // SQLite
    };
    static QString olustur(const Degerler &d);
    Degerler degerler() const;
    QString BaglantiCumlesi() const { return olustur(degerler()); }

    QComboBox *cbSaglayici;
    QLineEdit *eSunucu, *eVeritabani, *eKullanici, *eSifre, *eDosya;
    QPushButton *btnSina;
    QLabel *lSonuc;

    void btnSinaClick();

private:
    void saglayiciDegisti();
    QList<QWidget *> m_sqlServer, m_sqlite;
};

// The composer as the data module's connection-string hook.
void BaglantiCumlesiPenceresiniKur();
