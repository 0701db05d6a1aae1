#pragma once

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

inline QByteArray readFixture(const QString &name)
{
    QFile f(QStringLiteral(CORVANA_REPORT_FIXTURES "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The document as XML reads it: elements with their attributes in order and their values
// decoded, comments and non-blank text. How values were quoted or escaped and the blanks
// between elements do not count.
inline QString canonicalXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QString out;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            out += QLatin1Char('<') + xml.name().toString();
            for (const QXmlStreamAttribute &a : xml.attributes())
                out += QLatin1Char(' ') + a.name().toString() + QStringLiteral("=[") + a.value().toString() + QLatin1Char(']');
            out += QStringLiteral(">\n");
            break;
        case QXmlStreamReader::EndElement:
            out += QStringLiteral("</") + xml.name().toString() + QStringLiteral(">\n");
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                out += xml.text().toString() + QLatin1Char('\n');
            break;
        case QXmlStreamReader::Comment:
            out += QStringLiteral("<!--") + xml.text().toString() + QStringLiteral("-->\n");
            break;
        default:
            break;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// A connection on a new SQLite file.
class ReportDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.CreateIfMissing = true;
        db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("t.sqlite")));
        db.Open();
    }

    QTemporaryDir dir;
    TCorvanaDB db{QStringLiteral("t")};
};

// A SQLite table of guests and a dataset over it, closed.
class GuestData : public ReportDatabase {
protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE KONUK (ID INTEGER PRIMARY KEY, ADI NVARCHAR(40), TUTAR FLOAT, ADET INT, "
                                  "TARIH DATETIME, [MÜŞTERİ ADI] NVARCHAR(40), NOTLAR NVARCHAR(40))"));
        db.Execute(QStringLiteral("INSERT INTO KONUK VALUES (1, 'Ali', 1234.5, 3, '2024-03-05 14:07:00', 'Ayşe Işık', NULL)"));
        db.Execute(QStringLiteral("INSERT INTO KONUK VALUES (2, 'Veli', 0, 1, '2023-12-31 00:00:00', 'Ömer Çelik', 'not')"));
        guests.setConnection(&db);
        guests.setCommandText(QStringLiteral("SELECT * FROM KONUK ORDER BY ID"));
    }

    DataSet guests;
};
