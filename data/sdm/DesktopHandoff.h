#pragma once

#include <QString>
#include <QStringList>

// Hands files, addresses and small jobs over to the desktop's own programs. A command is
// a program and an argument list, started without a shell, so nothing in a file name or a
// setting can act as shell syntax. Which program does a job is an installation setting of
// section "Masaustu" in Kurulum.Ini (a program and its arguments, words split as a shell
// would split them); without one, the first of the job's usual programs found on the PATH.
struct DesktopCommand {
    QString program;       // an absolute path once found
    QStringList arguments;

    bool isValid() const { return !program.isEmpty(); }
};

// The command for a job: the setting `key`, else the first of `fallbacks` on the PATH.
// Invalid when the setting names no program that exists or none of the fallbacks is found.
DesktopCommand DesktopCommandFor(const QString &key, const QStringList &fallbacks);

// Starts the command with `extra` appended to its arguments and does not wait for it.
// False with the reason in `error` when it could not be started.
bool StartDesktopCommand(const DesktopCommand &command, const QStringList &extra, QString *error);

// Opens a file or an address with the desktop's opener (setting "Dosya Acici", by default
// xdg-open). A failure is shown as a message and gives false.
bool MasaustundeAc(const QString &pathOrUrl);

// Opens the file in a text editor (setting "Metin Duzenleyici", by default the desktop's
// opener) and returns at once. A failure is shown as a message.
void NotePadAc(const QString &path);

// Starts a calculator (setting "Hesap Makinesi", by default the first calculator found
// on the PATH). A failure is shown as a message.
void HesapMakinesiAc();

// Hands a mail to the user's mail program (setting "Mail Programi", by default xdg-email):
// the subject, the body, one attachment (when given) and every recipient, each a separate
// argument of the program, and waits, with the windows kept painted, until the program
// has taken it. A recipient may be an address list; each address goes on its own, blank
// ones are dropped, and an entry that is no plain address (one that would read as an
// option or an address of another kind) is refused before anything starts. The result is
// the program's exit code, 0 when the mail program took the mail; -1 when the program
// was not found, could not start, or a recipient was refused, with the reason in `hata`.
// The mail program may read the attachment after this returns: put it into
// MailEkiKlasoru() and leave it there.
int MasaustuMailGonder(const QString &konu, const QString &govde, const QString &ekDosya, const QStringList &alicilar,
                       QString *hata = nullptr);

// The folder for files handed to the mail program, readable by its owner only, in the
// temporary folder. What earlier runs left in it is removed on its first use in a run.
QString MailEkiKlasoru();
