#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A profile file as the suite's other programs write it: "[Section]" headers and
// "Key=Value" lines, sections and keys compared without regard to case, the order
// of everything kept, no escaping. Values are taken verbatim after the first '='.
// Sections that share a name read as one (the first line of a key wins); a new key
// goes into the first of them. Lookups and writes cost the same whatever the file holds.
//
// Files are read as UTF-8 when they carry a BOM or decode cleanly as UTF-8, and as
// Windows-1254 otherwise; a file is written back in the encoding it was read in
// (new files are UTF-8) unless a value cannot be represented there, in which case
// the whole file moves to UTF-8 so that nothing is lost.
class IniFile {
public:
    explicit IniFile(QString path);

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

    void load();
    void addSection(Section section);
    void addLine(qsizetype section, Line line, qsizetype at);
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
