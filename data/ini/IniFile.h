#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// A profile file as the suite's other programs write it: "[Section]" headers and
// "Key=Value" lines, sections and keys compared without regard to case, the order
// of everything kept, no escaping. Values are taken verbatim after the first '='.
//
// Files are read as UTF-8 when they carry a BOM or decode cleanly as UTF-8, and as
// Windows-1254 otherwise; a file is written back in the encoding it was read in
// (new files, and files of plain ASCII, are UTF-8, or Windows-1254 when asked for) unless a value cannot be
// represented there, in which case the whole file moves to UTF-8 so that nothing is lost.
class IniFile {
public:
    // The encoding a file that does not exist yet is written in.
    enum class NewFile { Utf8, Windows1254 };
    explicit IniFile(QString path, NewFile newFile = NewFile::Utf8);

    const QString &path() const { return m_path; }

    // Empty when the section or key is missing. Use `contains` to tell the two apart.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    bool contains(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Sets the value in memory; call `flush` to write the file.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Removes every key of a section, keeping the section where it is (in memory).
    void clearSection(const QString &section);
    // Removes one key (in memory).
    void deleteKey(const QString &section, const QString &key);

    // Writes the file when something changed. Returns false on an I/O error.
    bool flush();

    // Adds Key=Value under Section without reading the whole file: the line is appended
    // when the last section of the file is Section (found from the file's tail), or a new
    // section header is appended first. The caller guarantees the key is new; this is the
    // writer of append-only logs whose files grow by megabytes.
    static bool appendEntry(const QString &path, const QString &section, const QString &key,
                            const QString &value);

    // What an appender knows of a file's end: its size, its last section and whether its
    // last line is ended. Log files keep one section for megabytes, so the search for the
    // header may go back to the top: an appender reads it once and then keeps it.
    struct Tail {
        qint64 size = 0;
        QString section;
        bool endsWithNewline = true;
    };
    static Tail readTail(QFile &file);
    // What goes before a new entry's value, in UTF-8: a line break when the last line is
    // not ended, the section's header when the file's last section is another, then "Key=".
    static QByteArray entryHead(const Tail &tail, const QString &section, const QString &key);

private:
    struct Line {
        QString text;     // the raw line (for comments and blanks)
        QString key;      // empty for non key lines
        QString value;
    };
    struct Section {
        QString name;
        QString header;   // raw header line, empty for the unnamed head of the file
        QList<Line> lines;
    };

    void load(NewFile newFile);
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    static Line *findLine(Section &s, const QString &key);
    static const Line *findLine(const Section &s, const QString &key);

    QString m_path;
    QList<Section> m_sections;
    bool m_utf8 = true;
    bool m_bom = false;
    bool m_dirty = false;
};
