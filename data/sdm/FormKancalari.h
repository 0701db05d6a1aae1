#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DataSet;

// Services of the data module that show a form keep their names and their logic here in
// data/, which cannot link forms/. Each reaches its window through one hook below, which
// the forms layer installs at start-up (FormlariHazirla). A hook that is not installed
// answers as a cancelled window would.

// What the mail recipients form asks for.
struct MailAlicilari {
    QString kime;
    QString cc;
    QString konu;
    QString icerik;
};

struct FormKancalari {
    // The check-list picker: the items in order and, in and out, whether each is checked;
    // true when the user confirmed.
    std::function<bool(const QStringList &items, QList<bool> &checked)> cokluSecim;
    // The text question under a heading; true with the answer when confirmed.
    std::function<bool(const QString &heading, QString &answer)> metinSor;
    // The numeric keypad; true with the typed text when confirmed.
    std::function<bool(QString &typed)> rakamGir;
    // The mail recipients form, showing the entries given; true with the entries when confirmed.
    std::function<bool(MailAlicilari &entries)> mailAlicilari;
    // The connection-string composer; true with the composed text when confirmed.
    std::function<bool(QString &connectionString)> baglantiCumlesi;
    // The text report window showing the lines under the caption, modally.
    std::function<void(const QString &caption, const QStringList &lines)> metinCiktisi;
    // The printer choice of raw printing: in, the printer asked for (empty: the user
    // chooses); out, the chosen one. False when the user cancelled.
    std::function<bool(QString &printerName)> dosYazicisi;
    // The save dialog opening in `folder` with the filter ("Text|*.txt") and the default
    // suffix; true with the chosen path.
    std::function<bool(const QString &folder, const QString &filter, const QString &suffix, QString &path)> kayitDosyasi;
    // The operation password prompt of the key; true when the user may go on.
    std::function<bool(const QString &key)> islemSifresi;
    // The list printout host: the text design rendered over the dataset, in its preview.
    std::function<void(const QString &designName, DataSet &data)> listeRaporu;
    // The report design of that name from the report folder, run over the dataset.
    std::function<void(const QString &designName, DataSet *data)> raporTasarimi;
};

FormKancalari &formKancalari();
