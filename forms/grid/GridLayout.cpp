/*
 * Turns a grid layout into a flat list of key/value texts and back, and carries that list either
 * in an INI section or in a binary stream. Both writers go through gridLayoutEntries and both
 * readers through gridLayoutFromEntries, so the two carriers share one set of keys and range
 * checks. Reading is all or nothing: a required entry that is missing or out of range gives null
 * instead of a half-filled layout, while the band entries may be absent. A key added on the
 * writing side needs its counterpart on the reading side, and must be optional there if layouts
 * already stored are to stay readable.
 */
#include "grid/GridLayout.h"

#include "ini/IniFile.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <climits>
#include <cstring>

namespace {

// Eight bytes without a terminating zero, so sizeof kMagic is exactly what goes to the stream;
// compare it with memcmp, not with string functions.
const char kMagic[8] = {'C', 'V', 'G', 'R', 'I', 'D', 'L', 'Y'};

// The row number here is the index into GridLayoutColumn::summaries. Reordering the rows would
// load stored summaries into the wrong slots.
const char *const kSummaryKeys[3][2] = {{"Summary.FooterKind", "Summary.FooterFormat"},
                                        {"Summary.GroupFooterKind", "Summary.GroupFooterFormat"},
                                        {"Summary.GroupKind", "Summary.GroupFormat"}};

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Entries by key (case ignored); reading fails on the first missing or malformed one.
class Reader {
public:
    explicit Reader(const LayoutEntries &entries)
    {
        // Keys are lowered here and again at each lookup, so "columns" finds "Columns". When a key
        // occurs twice, the later entry replaces the earlier one.
        for (const auto &e : entries)
            m_values.insert(e.first.toLower(), e.second);
    }
    bool ok() const { return m_ok; }
    // Looking for a key does not touch m_ok, which is how optional entries are probed before they
    // are read.
    bool has(const QString &key) const { return m_values.contains(key.toLower()); }
    QString text(const QString &key)
    {
        // A key that is present with an empty text is a good read; only an absent key marks the
        // failure.
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            m_ok = false;
            return {};
        }
        return it.value();
    }
    // The number is returned even when it breaks the range: "7" read for 0 to 2 gives 7 and clears
    // m_ok. Results count only once ok() has been checked.
    int number(const QString &key, int low, int high)
    {
        bool ok = false;
        const int n = text(key).toInt(&ok);
        if (!ok || n < low || n > high)
            m_ok = false;
        return n;
    }
    bool boolean(const QString &key) { return number(key, 0, 1) == 1; }

private:
    QHash<QString, QString> m_values;
    // Goes from true to false once and never back, so a long run of reads can be checked with a
    // single ok() at the end.
    bool m_ok = true;
};

} // namespace

LayoutEntries gridLayoutEntries(const GridLayout &layout)
{
    LayoutEntries out;
    const auto add = [&out](const QString &key, const QString &value) { out.append({key, value}); };
    add(QStringLiteral("Version"), QString::number(kGridLayoutVersion));
    add(QStringLiteral("Columns"), QString::number(layout.columns.size()));
    for (int i = 0; i < layout.columns.size(); ++i) {
        const GridLayoutColumn &c = layout.columns[i];
        // Keys count from 1 while the lists count from 0: the width of columns[1] is stored as
        // Column2.Width.
        const QString p = QStringLiteral("Column%1.").arg(i + 1);
        add(p + QStringLiteral("FieldName"), c.fieldName);
        add(p + QStringLiteral("Name"), c.name);
        add(p + QStringLiteral("Caption"), c.caption);
        add(p + QStringLiteral("Position"), QString::number(c.position));
        add(p + QStringLiteral("Visible"), flag(c.visible));
        add(p + QStringLiteral("Width"), QString::number(c.width));
        add(p + QStringLiteral("GroupIndex"), QString::number(c.groupIndex));
        // Enumerations are stored by number, so renumbering their values would change the meaning
        // of layouts already stored.
        add(p + QStringLiteral("SortOrder"), QString::number(int(c.sortOrder)));
        add(p + QStringLiteral("SortIndex"), QString::number(c.sortIndex));
        add(p + QStringLiteral("Band"), QString::number(c.band));
        for (int s = 0; s < 3; ++s) {
            add(p + QLatin1String(kSummaryKeys[s][0]), QString::number(int(c.summaries[size_t(s)].kind)));
            add(p + QLatin1String(kSummaryKeys[s][1]), c.summaries[size_t(s)].format);
        }
    }
    add(QStringLiteral("Bands"), QString::number(layout.bands.size()));
    for (int i = 0; i < layout.bands.size(); ++i) {
        add(QStringLiteral("Band%1.Caption").arg(i + 1), layout.bands[i].caption);
        add(QStringLiteral("Band%1.Visible").arg(i + 1), flag(layout.bands[i].visible));
    }
    // The reader takes an empty text as a default filter. An empty filter that is switched off
    // therefore still goes through filterToText instead of being shortened to nothing.
    add(QStringLiteral("Filter"), layout.filter.isEmpty() && layout.filter.active ? QString() : filterToText(layout.filter));
    const GridViewOptions &o = layout.options;
    add(QStringLiteral("Options.GroupByBox"), flag(o.groupByBox));
    add(QStringLiteral("Options.Footer"), flag(o.footer));
    add(QStringLiteral("Options.GroupFooters"), QString::number(int(o.groupFooters)));
    add(QStringLiteral("Options.FilterBox"), QString::number(int(o.filterBox)));
    add(QStringLiteral("Options.FilterRow"), flag(o.filterRow));
    add(QStringLiteral("Options.GridMode"), flag(o.gridMode));
    add(QStringLiteral("Options.ColumnAutoWidth"), flag(o.columnAutoWidth));
    add(QStringLiteral("Options.CellAutoHeight"), flag(o.cellAutoHeight));
    return out;
}

std::optional<GridLayout> gridLayoutFromEntries(const LayoutEntries &entries)
{
    Reader r(entries);
    // With the same low and high bound, the range check itself accepts one version only; any other
    // number, or none, ends the reading here.
    if (r.number(QStringLiteral("Version"), kGridLayoutVersion, kGridLayoutVersion) != kGridLayoutVersion || !r.ok())
        return std::nullopt;
    GridLayout layout;
    const int count = r.number(QStringLiteral("Columns"), 0, 10000);
    // The loop stops at the first failed read, so a count larger than the stored columns does not
    // run to its end. With Columns=5 and two columns stored, Column3.FieldName is missing, comes
    // back empty, and the function returns null below.
    for (int i = 0; i < count && r.ok(); ++i) {
        const QString p = QStringLiteral("Column%1.").arg(i + 1);
        GridLayoutColumn c;
        c.fieldName = r.text(p + QStringLiteral("FieldName"));
        c.name = r.text(p + QStringLiteral("Name"));
        c.caption = r.text(p + QStringLiteral("Caption"));
        c.position = r.number(p + QStringLiteral("Position"), INT_MIN, INT_MAX);
        c.visible = r.boolean(p + QStringLiteral("Visible"));
        c.width = r.number(p + QStringLiteral("Width"), 0, 100000);
        c.groupIndex = r.number(p + QStringLiteral("GroupIndex"), -1, 1000);
        c.sortOrder = GridSortOrder(r.number(p + QStringLiteral("SortOrder"), 0, 2));
        c.sortIndex = r.number(p + QStringLiteral("SortIndex"), -1, 1000);
        // Layouts stored before bands came have none.
        if (r.has(p + QStringLiteral("Band")))
            c.band = r.number(p + QStringLiteral("Band"), -1, 1000);
        for (int s = 0; s < 3; ++s) {
            c.summaries[size_t(s)].kind = SummaryKind(r.number(p + QLatin1String(kSummaryKeys[s][0]), 0, 5));
            c.summaries[size_t(s)].format = r.text(p + QLatin1String(kSummaryKeys[s][1]));
        }
        if (c.fieldName.isEmpty())
            return std::nullopt;
        layout.columns << c;
    }
    // A layout without the Bands key has zero bands, which is not an error.
    const int bands = r.has(QStringLiteral("Bands")) ? r.number(QStringLiteral("Bands"), 0, 1000) : 0;
    for (int i = 0; i < bands && r.ok(); ++i) {
        GridBand b;
        b.caption = r.text(QStringLiteral("Band%1.Caption").arg(i + 1));
        b.visible = r.boolean(QStringLiteral("Band%1.Visible").arg(i + 1));
        layout.bands << b;
    }
    // Column bands are read before the number of bands is known, so they are checked here. With 2
    // bands the valid indices are 0 and 1; a stored 2 becomes -1, no band.
    for (GridLayoutColumn &c : layout.columns)
        if (c.band >= bands)
            c.band = -1;
    // The key must exist, though its text may be empty, which leaves the filter at its default.
    const QString filter = r.text(QStringLiteral("Filter"));
    if (!filter.isEmpty() && !filterFromText(filter, &layout.filter))
        return std::nullopt;
    GridViewOptions &o = layout.options;
    o.groupByBox = r.boolean(QStringLiteral("Options.GroupByBox"));
    o.footer = r.boolean(QStringLiteral("Options.Footer"));
    o.groupFooters = GroupFooterMode(r.number(QStringLiteral("Options.GroupFooters"), 0, 2));
    o.filterBox = FilterBoxMode(r.number(QStringLiteral("Options.FilterBox"), 0, 2));
    o.filterRow = r.boolean(QStringLiteral("Options.FilterRow"));
    o.gridMode = r.boolean(QStringLiteral("Options.GridMode"));
    o.columnAutoWidth = r.boolean(QStringLiteral("Options.ColumnAutoWidth"));
    o.cellAutoHeight = r.boolean(QStringLiteral("Options.CellAutoHeight"));
    // Catches a failure in the bands, the filter key or the options, which were read without a
    // check of their own.
    if (!r.ok())
        return std::nullopt;
    return layout;
}

void writeGridLayout(IniFile &ini, const QString &section, const GridLayout &layout)
{
    // Without this, keys of an earlier, larger layout would stay: going from five columns to three
    // would leave the Column4 and Column5 entries behind.
    ini.clearSection(section);
    for (const auto &e : gridLayoutEntries(layout))
        ini.writeString(section, e.first, e.second);
}

std::optional<GridLayout> readGridLayout(const IniFile &ini, const QString &section)
{
    LayoutEntries entries;
    for (const QString &key : ini.keys(section))
        entries.append({key, ini.readString(section, key)});
    if (entries.isEmpty())
        return std::nullopt;
    return gridLayoutFromEntries(entries);
}

void writeGridLayout(QDataStream &out, const QString &name, const GridLayout &layout)
{
    // How QDataStream encodes its types depends on its version. It is pinned for the layout so
    // that writer and reader agree, then set back because the caller may write other data after
    // it.
    const int version = out.version();
    out.setVersion(QDataStream::Qt_6_0);
    // Raw data carries no length prefix; the reader asks for exactly these eight bytes.
    out.writeRawData(kMagic, sizeof kMagic);
    const LayoutEntries entries = gridLayoutEntries(layout);
    out << quint32(kGridLayoutVersion) << name << quint32(entries.size());
    for (const auto &e : entries)
        out << e.first << e.second;
    out.setVersion(version);
}

std::optional<GridLayout> readGridLayout(QDataStream &in, QString *name)
{
    const int version = in.version();
    in.setVersion(QDataStream::Qt_6_0);
    // Remembered so that a failed read can go back; -1 when the stream has no device.
    const qint64 start = in.device() ? in.device()->pos() : -1;
    // Each early exit below goes through here, which restores the caller's stream version and, on
    // a device that can seek, the starting position, so the caller can read the same bytes as
    // something else. A sequential device cannot go back.
    const auto fail = [&]() -> std::optional<GridLayout> {
        if (start >= 0 && in.device()->isSequential() == false)
            in.device()->seek(start);
        in.setVersion(version);
        return std::nullopt;
    };
    char magic[sizeof kMagic];
    // The length is compared first, so memcmp never looks at bytes a short read left unset.
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return fail();
    quint32 stored = 0;
    quint32 count = 0;
    QString storedName;
    in >> stored;
    if (stored != quint32(kGridLayoutVersion))
        return fail();
    in >> storedName >> count;
    // Bounds the loop below, so that a damaged count cannot ask for billions of entries.
    if (in.status() != QDataStream::Ok || count > 200000)
        return fail();
    LayoutEntries entries;
    for (quint32 i = 0; i < count; ++i) {
        QString key, value;
        in >> key >> value;
        entries.append({key, value});
    }
    // Reads past the end give empty strings and set the status, so one check after the loop covers
    // all entries.
    if (in.status() != QDataStream::Ok)
        return fail();
    in.setVersion(version);
    // The layout's bytes are consumed by now: entries that are refused here give null with the
    // stream left after them, and name stays untouched.
    std::optional<GridLayout> layout = gridLayoutFromEntries(entries);
    if (layout && name)
        *name = storedName;
    return layout;
}
