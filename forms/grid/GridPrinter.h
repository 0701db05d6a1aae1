#pragma once

#include "grid/GridOutput.h"
#include "grid/GridPageSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

class DataGrid;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Prints a grid as the user sees it (GridOutput): its shown columns with the band row and
// the column headers repeated on every page, the group rows, group footers and footer,
// every group expanded; all rows or the selected ones. Columns keep their screen widths
// (96 a inch); with "fit to width" a view wider than the paper is scaled down to it,
// otherwise the columns that do not fit go to pages of their own, after the pages of
// the same rows. The report title stands above the first page's rows; the header and
// footer texts of the settings, their macros resolved, at the top and bottom of each page.
class GridPrinter {
public:
    GridPrinter(const DataGrid &grid, const GridPageSettings &settings, bool selectedOnly = false);

    // The moment the header and footer macros print (now, unless set).
    void setPrintedAt(const QDateTime &when) { m_printed = when; }

    // Prints on a printer as it was set up (its page and margins become the settings').
    bool print(QPrinter *printer, QString *error);
    // Writes a PDF file, whole under a temporary name first.
    bool writePdf(const QString &path, QString *error);

    // The pages of the last printout.
    int pageCount() const { return m_pages; }
    // Why the page is not the one the settings name (an unusable paper size), or empty.
    QString pageMessage() const { return m_pageMessage; }

private:
    struct Row {
        GridOutputRow row;
        bool gridFooter = false;
    };
    bool readRows(QString *error);
    bool paint(QPagedPaintDevice &device, QString *error);
    void paintPage(QPainter &painter, int chunk, int set, int page) const;
    void paintRow(QPainter &painter, const Row &row, const QList<int> &columns, double y) const;
    void paintHeaders(QPainter &painter, const QList<int> &columns, double y) const;
    void paintPageTexts(QPainter &painter, int page) const;
    double setWidth(const QList<int> &columns) const;

    GridPageSettings m_settings;
    GridOutput m_output;
    QDateTime m_printed;
    std::vector<Row> m_rows;
    QString m_pageMessage;
    int m_pages = 0;

    // The page, in 96ths of an inch from the paper's corner.
    double m_paperWidth = 0;
    double m_paperHeight = 0;
    double m_left = 0;
    double m_top = 0;          // where the rows begin
    double m_bottom = 0;       // where they end
    double m_contentWidth = 0;
    double m_scale = 1;        // fitting the view to the width
    double m_rowHeight = 0;
    double m_titleHeight = 0;
    int m_firstPageRows = 0;
    int m_pageRows = 0;
    int m_chunks = 0;
    QList<QList<int>> m_sets;  // the output columns printed side by side on a page
};
