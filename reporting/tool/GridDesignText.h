#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The grid design of a report: an INI-style text, one section per grid column named by the
// column's field name, one "key=value" line per attribute.
//
// Written as UTF-8 with a byte-order mark, CR LF line ends and an empty line after each
// section. Read leniently: lines are trimmed, ";" starts a comment, lines before the first
// section are ignored, keys and section names are found without regard to case, and of
// two sections of one name the first answers lookups (both are listed).
class GridDesignText {
public:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;

        bool contains(const QString &key) const;
        // The first entry of the key; `fallback` when there is none.
        QString value(const QString &key, const QString &fallback = {}) const;
        // A whole number; `fallback` when the key is missing or its value is no number.
        int integer(const QString &key, int fallback) const;
        // Replaces the key's value where it stands, or appends the key.
        void setValue(const QString &key, const QString &value);
    };

    static GridDesignText parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    // The section names in order, repeated names included.
    QStringList sectionNames() const;
    // The first section of the name, or null.
    const Section *find(const QString &name) const;
    // The first section of the name, appended when there is none.
    Section &section(const QString &name);
    bool isEmpty() const { return m_sections.isEmpty(); }

private:
    QList<Section> m_sections;
};
