#pragma once

#include "FormsFixture.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFRehber;
class TFSendSMS;

// A program with the address book's table REHBER and three people in it (the second without
// a mobile number), whose text editor and desktop opener are programs that record what they
// were asked to open, and the address book registered as at start-up.
class RehberProgram : public FormsProgram {
public:
    RehberProgram();
    ~RehberProgram();

    // A row of REHBER (NULL for an empty text).
    void kisi(const QString &adi, const QString &ceptel, const QString &email = {}, const QString &web = {});
    // The address book, open, with every row of its list selected.
    TFRehber &rehber();
    // "F2 SMS Gönder" with every row selected: the SMS form gets `message` and sends the batch,
    // `prepare` adjusting the form first (its waiting times are short).
    void smsGonder(const QString &message, const std::function<void(TFSendSMS &)> &prepare = {});

    // What the text editor and the desktop opener were last asked to open, waiting for it at
    // most `waitMs` (empty: nothing).
    QStringList editor(int waitMs = 5000);
    QStringList acici(int waitMs = 5000);
    void kayitlariSil();

    // The batch logs of Actions/ and the values of one, in order (a value of several lines whole).
    QStringList paketLoglari() const;
    QStringList logDegerleri(const QString &name) const;
    QString dosya(const QString &relative) const;

private:
    QStringList kayit(const QString &out, int waitMs);

    QPointer<TFRehber> m_rehber;
};
