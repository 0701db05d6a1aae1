#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A workbook read from an .xlsx file (the container through libzip, its XML parts through
// QXmlStreamReader): what the writers of this folder put into a workbook, read back for a
// window that shows it and for the tests that check it. Cells, their looks, merged ranges,
// column widths, hidden columns and page breaks; formulas, charts and pictures are not read.
struct XlsxCellStyle {
    bool bold = false;
    double fontSize = 0;
    QString fontName;
    QString fontColour;   // "FFRRGGBB"; empty when automatic
    QString fill;         // "FFRRGGBB"; empty when none
    QString numberFormat; // the format code (built-in formats by their usual code)
    QString align;        // "left", "center", "right" or empty
    QString border;       // the left border's style ("thin", "double") or empty
    bool wrap = false;

    // Whether the number format shows a number as a date or a time.
    bool isDateFormat() const;
};

struct XlsxCell {
    QString type;  // the cell's t attribute: "s" shared text, "b" Boolean, "inlineStr", empty for a number
    QString raw;   // the text (shared texts resolved) or the number as written
    int style = 0; // an index into XlsxSheet::styles
    // The value in its kind: a double, a Boolean, a QDateTime (a number under a date or time
    // format) or a QString.
    QVariant value;
};

struct XlsxSheet {
    struct Column {
        double width = -1;
        bool hidden = false;
    };

    QString name;
    QHash<QString, XlsxCell> cells;   // by reference ("A1")
    QStringList merges;               // ranges ("A1:C1")
    QList<int> pageBreaks;            // the rows (1-based) that start a new printed page
    int rowCount = 0;                 // the last row that holds a cell
    int columnCount = 0;              // the last column that holds a cell

    XlsxCell cell(int row, int column) const;  // 1-based
    Column column(int index) const;            // 1-based

private:
    friend class XlsxReader;
    struct ColumnRange {
        int first, last;
        Column column;
    };
    QList<ColumnRange> m_columns;
};

class XlsxReader {
public:
    // The most a part of the container may inflate to; a larger one is not read.
    static constexpr qsizetype kMostPartBytes = 256 * 1024 * 1024;
    // The last column a sheet has ("XFD").
    static constexpr int kMostColumns = 16384;

    // Opens the workbook and reads its sheet names, texts and styles; error() tells why
    // it could not be read.
    explicit XlsxReader(const QString &path);
    ~XlsxReader();
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    const QString &error() const { return m_error; }
    const QStringList &sheetNames() const { return m_sheetNames; }
    const QList<XlsxCellStyle> &styles() const { return m_styles; }

    // The sheet at the index (0 the first); an empty sheet and error() set when it cannot be read.
    XlsxSheet sheet(int index);
    // A part of the container as it is stored, inflated; empty when there is none, and empty
    // with error() set when it cannot be inflated or inflates to more than kMostPartBytes.
    QByteArray part(const QString &name);

    // "A1" for row 1, column 1.
    static QString reference(int row, int column);
    // The row and column of a reference; false when it is none (letters other than A to Z,
    // a column past kMostColumns).
    static bool parseReference(const QString &reference, int *row, int *column);

private:
    void readWorkbook();
    void readSharedStrings();
    void readStyles();

    QString m_path;
    QString m_error;
    struct zip *m_zip = nullptr;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QStringList m_shared;
    QList<XlsxCellStyle> m_styles;
};
