#pragma once

#include "ini/IniFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

// An append-only log in the profile-file form (entries as IniFile::appendEntry writes
// them: in the file's code page, and under their own section whatever lines the entry
// before held), kept open for a run. Entries collect in a buffer and reach the file at flush()
// or when the log is closed, a large value going out from the caller's own bytes. Before
// the first entry after a flush the file is looked at: one that was removed, cut short or
// written to by someone else meanwhile is opened again and its end read again.
// Not thread-safe; the file logs guard their writers.
class IniLogFile {
public:
    explicit IniLogFile(QString path);
    ~IniLogFile();
    IniLogFile(const IniLogFile &) = delete;
    IniLogFile &operator=(const IniLogFile &) = delete;

    const QString &path() const { return m_path; }

    // Adds Key=Value under Section (a header first when the file's last section is
    // another). The caller guarantees the key is new. False when the file cannot be
    // opened or written; the entry is then lost.
    bool append(const QString &section, const QString &key, QStringView value);
    // The same with the value given as UTF-8 in pieces, written one after the other.
    bool append(const QString &section, const QString &key, const QList<QByteArrayView> &utf8Value);
    // Writes what the buffer holds. False on a failed write (the buffered entries are lost).
    bool flush();

private:
    bool begin(const QString &section, const QString &key);
    bool add(QByteArrayView bytes);
    bool end();
    bool open();
    bool flushBuffer();
    bool write(QByteArrayView bytes);
    void noticeLines(QByteArrayView piece);

    QString m_path;
    QFile m_file;
    IniFile::Tail m_tail;  // as the file will be once the buffer is written
    QByteArray m_buffer;
    qint64 m_written = 0;  // the file's size after our writes
    bool m_checked = false;
    bool m_failed = false;
    bool m_lineStart = false;  // a value's line has begun, nothing but blanks in it yet
};
