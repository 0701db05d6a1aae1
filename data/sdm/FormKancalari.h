#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
};

FormKancalari &formKancalari();
