#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A workbook read back from its .xlsx file (the zip entries through minizip, the XML by
// Qt), for tests that check what a writer put where: cell values, the look of a cell,
// merged ranges, column widths and hidden columns, sheet names.
class XlsxReadBack {
public:
    struct Cell {
        QString type;    // the cell's t attribute: "s" shared text, "b" Boolean, empty for a number
        QString value;   // the text (shared strings resolved) or the number as written
        int style = 0;
    };
    struct Style {
        bool bold = false;
        double fontSize = 0;
        QString fontName;
        QString fontColour;   // "FFRRGGBB", empty when automatic
        QString fill;         // "FFRRGGBB", empty when none
        QString numberFormat; // the format code (built-in ones by their usual code)
        QString align;        // "left", "center", "right" or empty
        QString border;       // the left border's style ("thin", "double") or empty
        bool wrap = false;
    };
    struct Column {
        double width = -1;
        bool hidden = false;
    };

    // Reads the workbook and its sheet `sheetIndex` (0 the first).
    explicit XlsxReadBack(const QString &path, int sheetIndex = 0);

    // Empty when the file was read; otherwise what went wrong.
    const QString &error() const { return m_error; }
    const QStringList &sheetNames() const { return m_sheetNames; }

    // Whether the cell holds a value (a cell that only carries a style holds none).
    bool has(const QString &ref) const { return !m_cells.value(ref).value.isEmpty(); }
    // The cell's text or number as written; empty for a cell that is not there.
    QString text(const QString &ref) const { return m_cells.value(ref).value; }
    double number(const QString &ref) const { return m_cells.value(ref).value.toDouble(); }
    const Cell cell(const QString &ref) const { return m_cells.value(ref); }
    Style style(const QString &ref) const;
    const QStringList &merges() const { return m_merges; }
    Column column(int index) const;   // 1-based
    QByteArray entry(const QString &name) const;

private:
    QByteArray readEntry(const QString &name);
    void readWorkbook();
    void readSharedStrings();
    void readStyles();
    void readSheet(int index);

    QString m_path;
    QString m_error;
    QStringList m_sheetNames;
    QStringList m_sheetFiles;
    QStringList m_shared;
    QHash<QString, Cell> m_cells;
    QStringList m_merges;
    struct ColumnRange {
        int first, last;
        Column column;
    };
    QList<ColumnRange> m_columns;
    QList<Style> m_styles;
    QHash<QString, QByteArray> m_entries;
};
