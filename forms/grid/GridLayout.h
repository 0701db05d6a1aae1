#pragma once

#include "grid/GridColumn.h"
#include "grid/GridFilter.h"
#include "grid/GridOptions.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <optional>

class IniFile;
class QDataStream;

// A grid view's stored layout: its columns (order, widths, visibility, grouping, sorting,
// summaries, band), its bands, its filter and its options. One serializer turns it into key/value entries;
// two carriers hold them: a section of an INI file, and a byte stream that starts with a
// magic text and a version (a report's saved view, which other data may follow).
struct GridLayoutColumn {
    QString fieldName;
    QString name;
    QString caption;
    int position = 0;
    bool visible = true;
    int width = 80;
    int groupIndex = -1;
    GridSortOrder sortOrder = GridSortOrder::None;
    int sortIndex = -1;
    int band = -1;
    std::array<SummarySetting, 3> summaries;
};

struct GridLayout {
    QList<GridLayoutColumn> columns;
    QList<GridBand> bands;
    GridFilter filter;
    GridViewOptions options;
};

inline constexpr int kGridLayoutVersion = 1;

using LayoutEntries = QList<QPair<QString, QString>>;
LayoutEntries gridLayoutEntries(const GridLayout &layout);
// Null when the entries are not a layout of a known version.
std::optional<GridLayout> gridLayoutFromEntries(const LayoutEntries &entries);

// The INI carrier: the section holds exactly the layout's entries (in memory; the caller
// flushes the file).
void writeGridLayout(IniFile &ini, const QString &section, const GridLayout &layout);
std::optional<GridLayout> readGridLayout(const IniFile &ini, const QString &section);

// The stream carrier: magic, version, the layout's name and its entries. Reading leaves
// the stream after the layout; a stream that does not hold one gives null.
void writeGridLayout(QDataStream &out, const QString &name, const GridLayout &layout);
std::optional<GridLayout> readGridLayout(QDataStream &in, QString *name = nullptr);
