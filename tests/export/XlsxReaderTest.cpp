// The workbook reader on containers made to hurt: parts that declare or inflate to more than
// any workbook holds, references and day numbers past what a sheet has.
#include "export/XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

using Parts = QList<QPair<QString, QByteArray>>;

// The target is relative to xl/, so rId1 leads to xl/worksheets/sheet1.xml, the name under which
// workbook() stores the sheet.
const QByteArray kRels =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
// The r:id must match the Id in kRels, or the sheet has a name but no part.
const QByteArray kWorkbook = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Sayfa\" r:id=\"rId1\"/></sheets></workbook>";
// Style 1 shows numbers as dates.
const QByteArray kStyles = "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";

// The 0 passed to zip_source_buffer leaves the bytes with the caller, and libzip reads them when
// the archive is closed, so parts must stay alive and unchanged until then. The archive is closed
// even after a part failed, and the failure is still returned.
bool writeZip(const QString &path, const Parts &parts)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &part : parts) {
        zip_source_t *source = zip_source_buffer(zip, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, part.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        ok = ok && index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) == 0;
    }
    return zip_close(zip) == 0 && ok;
}

// The casts to quint8 keep a byte of 0x80 or more from being sign-extended over the higher bytes.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

// Lowest byte first, as zip stores its numbers: le(12, 2) gives the bytes 0C 00.
QByteArray le(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Makes the central directory declare `declared` bytes for the part (through the zip64
// field), whatever it really holds.
bool declareSize(QByteArray &zip, const QByteArray &name, quint64 declared)
{
    qsizetype entry = -1;
    // A central directory entry has 46 fixed bytes before its name.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, name.size()) == name)
            entry = at;
    const qsizetype end = zip.lastIndexOf("PK\x05\x06");
    if (entry < 0 || end < 0)
        return false;
    // All ones in the 32-bit uncompressed size send the reader to the zip64 extra field for the
    // real number.
    zip.replace(entry + 24, 4, le(0xFFFFFFFF, 4));
    const quint16 extra = quint16(quint8(zip[entry + 30]) | quint8(zip[entry + 31]) << 8);
    // The new field takes 12 bytes: two for its ID, two for its length and eight for the size. It
    // goes right after the name, ahead of extra fields already there.
    zip.replace(entry + 30, 2, le(extra + 12, 2));
    zip.insert(entry + 46 + name.size(), QByteArray("\x01\x00\x08\x00", 4) + le(declared, 8));
    // The insertion moved the end record by 12 bytes, hence the second 12. The directory size
    // stored in it grows by the same amount; the directory's start has not moved.
    zip.replace(end + 12 + 12, 4, le(le32(zip, end + 12 + 12) + 12, 4));
    return true;
}

QByteArray sheetWith(const QByteArray &cells)
{
    return "<worksheet><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
}

Parts workbook(const QByteArray &sheet,
              const QByteArray &shared = "<sst><si><t>metin</t></si>" + QByteArray("<si><t>metin</t></si>").repeated(20) + "</sst>")
{
    return {{QStringLiteral("xl/_rels/workbook.xml.rels"), kRels},
            {QStringLiteral("xl/workbook.xml"), kWorkbook},
            {QStringLiteral("xl/styles.xml"), kStyles},
            {QStringLiteral("xl/sharedStrings.xml"), shared},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
}

} // namespace

TEST(XlsxReaderLimits, APartIsReadAsItInflatesNotAsItsSizeIsDeclared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yalan.xlsx"));
    ASSERT_TRUE(writeZip(path, workbook(sheetWith("<c r=\"A1\" t=\"s\"><v>0</v></c>"))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // 1 << 44 is about 17.6 million million bytes. The cast is needed because an int cannot be
    // shifted that far.
    ASSERT_TRUE(declareSize(bytes, "xl/sharedStrings.xml", quint64(1) << 44));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    // Sixteen terabytes declared: reserved, they end the program.
    XlsxReader reader(path);
    EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Sayfa")}) << reader.error().toStdString();
    // Reserving the declared size would throw std::bad_alloc.
    EXPECT_NO_THROW(reader.part(QStringLiteral("xl/sharedStrings.xml")));
    // The cell holds index 0 into the shared strings, so the text shows that the altered part was
    // really read.
    EXPECT_EQ(reader.sheet(0).cell(1, 1).value, QVariant(QStringLiteral("metin")));
}

TEST(XlsxReaderLimits, APartThatInflatesPastTheLimitIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomba.xlsx"));
    // The tags add 27 bytes to a text that already fills the limit, so the part is just over it.
    const QByteArray huge = "<sst><si><t>" + QByteArray(XlsxReader::kMostPartBytes, ' ') + "</t></si></sst>";
    ASSERT_TRUE(writeZip(path, workbook(sheetWith("<c r=\"A1\"><v>1</v></c>"), huge)));
    // Blanks deflate about a thousandfold, so the file's own size gives no hint of what it holds.
    ASSERT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);

    XlsxReader reader(path);
    EXPECT_TRUE(reader.error().contains(QStringLiteral("xl/sharedStrings.xml inflates to more than 256 MB")))
        << reader.error().toStdString();
    // A1 is a plain number and needs no shared string.
    EXPECT_EQ(reader.sheet(0).cell(1, 1).value, QVariant(1.0)) << "the other parts are read";
}

TEST(XlsxReaderLimits, ReferencesPastTheLastColumnAndDayNumbersPastTheCalendarAreNoCellsAndNoDates)
{
    int row = 0;
    int column = 0;
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384. The thirty letters would overflow an int unless the
    // limit is checked while counting. The last reference is Ş in UTF-8, split before the 1
    // because a hex escape would take in that digit.
    const struct {
        const char *fault;
        const char *reference;
        bool ok;
        int column;
    } rows[] = {
        {"last column refused", "XFD1", true, 16384},
        {"column past the last taken", "XFE1", false, 0},
        {"overflowing column taken", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1", false, 0},
        {"a letter outside A to Z counted", "\xC5\x9E" "1", false, 0},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(XlsxReader::parseReference(QString::fromUtf8(r.reference), &row, &column), r.ok) << r.fault;
        // The column is compared just for accepted references; for a refused one no value is
        // expected.
        if (r.ok) {
            EXPECT_EQ(column, r.column) << r.fault;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarih.xlsx"));
    // Style 1 makes the three numbers dates. 1E300 fits no integer type, so the range has to be
    // checked before converting. Day 45658 is 1 January 2025, and the .5 is noon.
    ASSERT_TRUE(writeZip(path, workbook(sheetWith("<c r=\"A1\" s=\"1\"><v>1E300</v></c><c r=\"B1\" s=\"1\"><v>-1E300</v></c>"
                                                  "<c r=\"C1\" s=\"1\"><v>45658.5</v></c>"))));
    XlsxReader reader(path);
    const XlsxSheet sheet = reader.sheet(0);
    EXPECT_EQ(sheet.cell(1, 1).value, QVariant(1e300)) << "a day number no calendar holds stays a number";
    EXPECT_EQ(sheet.cell(1, 2).value, QVariant(-1e300));
    EXPECT_EQ(sheet.cell(1, 3).value, QVariant(QDateTime(QDate(2025, 1, 1), QTime(12, 0))));
}
