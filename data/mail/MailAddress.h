#pragma once

#include <QList>
#include <QString>

// One address of a recipient list.
struct MailAddress {
    QString name;      // the display name, empty when none was given
    QString address;   // local part @ domain

    bool operator==(const MailAddress &) const = default;
};

// The addresses of a list as users write them: separated by commas or semicolons, each a
// bare address or a name followed by the address in angle brackets ("Ali Veli
// <ali@example.com>", the name quoted or not). Empty items are skipped. False with the
// reason in `error` for an item that is no address (no "@", blanks or control characters
// in it, brackets that do not close), so nothing of it reaches the server's commands.
bool parseMailAddresses(const QString &list, QList<MailAddress> *out, QString *error);

// A header value: ASCII as it is, anything else as UTF-8 encoded words; line breaks
// become blanks, so a value never starts another header.
QString encodedHeaderText(const QString &text);
// An address as a header shows it: the encoded name and the address in angle brackets, or
// the bare address when there is no name.
QString headerAddress(const MailAddress &address);
