#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFile;

// A profile file as the suite's other programs write it: "[Section]" headers and
// "Key=Value" lines, sections and keys compared without regard to case, the order
// of everything kept, no escaping. Values are taken verbatim after the first '='.
// Sections that share a name read as one (the first line of a key wins); a new key
// goes into the first of them. Lookups and writes cost the same whatever the file holds.
//
// Files are read as UTF-8 when they carry a BOM or decode cleanly as UTF-8, and as
// Windows-1254 otherwise; a file is written back in the encoding it was read in
// (new files, and files of plain ASCII, are UTF-8, or Windows-1254 when asked for) unless a value cannot be
// represented there, or the bytes would read back as UTF-8, in which case the whole file
// moves to UTF-8 so that nothing is lost.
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

    // A file this writes first is created readable and writable by its owner only (it
    // holds a secret); an existing file keeps its permissions.
    void setOwnerOnly(bool on) { m_ownerOnly = on; }

    // Adds Key=Value under Section without rewriting the file: the line is appended when
    // the last section of the file, as a reader sees it, is Section, or a new section
    // header is appended first; so a value whose later lines look like a header never
    // moves the next entry into another section. The entry is written in the file's code
    // page (UTF-8 for a new file; an entry Windows-1254 cannot hold goes in UTF-8 rather
    // than losing characters). The caller guarantees the key is new; this is the writer of
    // append-only logs whose files grow by megabytes: the file is read once per run.
    static bool appendEntry(const QString &path, const QString &section, const QString &key,
                            const QString &value);

    // What an appender knows of a file's end: its size, its last section and its code page
    // as a reader sees them, and whether its last line is ended. Log files keep one section
    // for megabytes, so the search for the header may go back to the top and the code page
    // needs the whole file: an appender reads it once and then keeps it.
    struct Tail {
        qint64 size = 0;
        QString section;  // empty when no header stands before the end (or one may)
        bool endsWithNewline = true;
        bool utf8 = true;
    };
    static Tail readTail(QFile &file);
    // What goes before a new entry's value, in the file's code page: a line break when the
    // last line is not ended, the section's header when the file's last section is
    // another, then "Key=".
    static QByteArray entryHead(const Tail &tail, const QString &section, const QString &key);
    // The section a reader is in after an entry of Section with these value lines: the
    // last later line that a reader takes for a header (its first character after blanks
    // is '[') opens that section.
    static QString sectionAfter(const QString &section, QStringView value);
    // A text in the file's code page: Windows-1254 when the file is in it and the text can
    // be held there, UTF-8 otherwise (rather than losing characters).
    static QByteArray encodeFor(const Tail &tail, QStringView text);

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
    struct KeyPlace {
        qsizetype section;
        qsizetype line;
    };

    void load(NewFile newFile);
    void addSection(Section section);
    void addLine(qsizetype section, Line line, qsizetype at);
    // Finds the keys of the sections of one name again after lines were removed.
    void indexKeys(const QString &foldedSection);
    // The first section of that name (-1 when none); the key's first line in any section
    // of that name, sections of one name reading as one.
    qsizetype findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;

    QString m_path;
    QList<Section> m_sections;
    QHash<QString, QList<qsizetype>> m_sectionsByName;  // folded name -> its sections in order
    QHash<QString, QHash<QString, KeyPlace>> m_keys;     // folded section name -> folded key -> place
    bool m_utf8 = true;
    bool m_bom = false;
    bool m_dirty = false;
    bool m_ownerOnly = false;
};
