#pragma once

#include <QString>

// What the address book hands to the desktop from a record: its web address and mail links.
// A record's texts are outside input, so nothing in them may choose another kind of link or
// add parts to one.

// The address to open for a record's web field: an http or https address as it is, an
// address without a scheme with "http://" in front. Empty, with the reason in `neden`, for
// anything else (another scheme, no host, not an address at all).
QString AcilacakWebAdresi(const QString &field, QString *neden);

// The addresses of a record's mail field as a mail link carries them: each address alone
// (a display name dropped) and percent-encoded, separated by ";". False when the field holds
// something that is no address.
bool MailAdresleri(const QString &field, QString *encoded);

// A text percent-encoded as a mail link's body (or any other of its values).
QString MailLinkiDegeri(const QString &text);
