#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <Qt>

// File logs in the folder Actions/ next to the program, rows of the change-log table LOG,
// and the user-related set-up that the login performs.

// Appends Line as one entry of section "Liste" of Actions/<FileName> ("/" in the name
// becomes "."; a folder part is dropped). The key is the date and time, a blank and a
// number in parentheses: a random one from 10 to 98 that this run has not yet used under
// that date and time in this file, or, once all are used, the next one above 98. The file
// is only appended to, and stays open for the run. Never throws; a line that cannot be
// written is lost.
void DosyaLogYaz(const QString &fileName, const QString &line);
// The same for a line given as UTF-8 in pieces, written one after the other as they are
// (a request whose secrets are masked: its own bytes around the masks).
void DosyaLogYaz(const QString &fileName, const QList<QByteArrayView> &utf8Line);

// While a batch lives, DosyaLogYaz leaves its entries in the open files' buffers; they
// reach the files when the last batch ends (the transfer writes a page's lines at once).
class FileLogBatch {
public:
    FileLogBatch();
    ~FileLogBatch();
    FileLogBatch(const FileLogBatch &) = delete;
    FileLogBatch &operator=(const FileLogBatch &) = delete;
};

// Inserts one LOG row for the logged-in user on this computer. A failure is shown with
// the statement; nothing is raised.
void LogTablosunaYaz(const QString &table, const QString &recordNo, const QString &operation,
                     const QString &change);

// Sets the main connection's audit identity (user code and id) unless
// "Log" / "Database LogTut Aktif" is off.
void LogKullanicisiniAyarla();

// Creates Users/ and Users/<user code>/ in the program folder and remembers the latter in
// KullaniciKlasoru. Throws std::runtime_error when a folder cannot be created.
void KullaniciKlasoruHazirla();

// While "Form Adı Kaydet Modu" is on, adds the caption to Users.Cfg unless it is listed.
// Throws std::runtime_error when the file cannot be read or written.
void KullaniciListesineEkle(const QString &caption);
// Adds the caption to Users.Cfg (created when missing) unless a line equals it, compared
// as `cs` says (without regard to case: by the Turkish rules as well as the general ones). Throws std::runtime_error when the file cannot be read or written.
void KullaniciListesineYaz(const QString &caption, Qt::CaseSensitivity cs);
