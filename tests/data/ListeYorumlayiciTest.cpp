#include "TestDay.h"
#include "TestProgram.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/AmountInWords.h"
#include "sdm/BusinessDate.h"
#include "sdm/EConvertError.h"
#include "sdm/Formats.h"
#include "sdm/Globals.h"
#include "sdm/ListeYorumlayici.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString bosluk(int n)
{
    return QString(n, QLatin1Char(' '));
}

class ListeTasarimi : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        PCParamYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
        RaporKosullari.clear();
        DokumBaslik1.clear();
        DokumBaslik2.clear();
    }
    void TearDown() override
    {
        RaporKosullari.clear();
        MizanFarkAlarakHesapla = false;
    }

    void tablo(const QString &create, const QString &insert)
    {
        sdm->DB->Execute(create);
        if (!insert.isEmpty())
            sdm->DB->Execute(insert);
    }
    DataSet &sorgu(const QString &sql)
    {
        auto ds = std::make_unique<DataSet>();
        ds->setObjectName(QStringLiteral("qDetay"));
        ds->setConnection(sdm->DB);
        ds->setCommandText(sql);
        ds->Open();
        sets.push_back(std::move(ds));
        return *sets.back();
    }
    // The line walk of the list output: header lines filled, the detail line expanded.
    static QStringList uret(QStringList lines, const QString &design, DataSet *header, DataSet *detail)
    {
        for (int i = 0; i < lines.size(); ++i) {
            BaslikAlanlariniDoldur(lines[i], design, header);
            DetayBlokunuUret(lines, i, design, header, detail);
        }
        return lines;
    }
    // The lines a detail template produces, without the block's closing blank.
    QStringList blok(const QString &detailLine, DataSet &detail, const QString &design = QStringLiteral("TEST.LST"))
    {
        QStringList out = uret({detailLine}, design, nullptr, &detail);
        EXPECT_EQ(out.last(), QStringLiteral(" ")) << "the block ends with a single blank";
        out.removeLast();
        return out;
    }

    TestProgram program;
    TFSDM *sdm = nullptr;
    std::vector<std::unique_ptr<DataSet>> sets;
};

} // namespace

TEST_F(ListeTasarimi, HeaderPlaceholdersByMarkerAndReservedName)
{
    tablo(QStringLiteral("CREATE TABLE HDR (TUTAR FLOAT, ADI VARCHAR(20), GIRISSAAT DATETIME, SAYI INT, PARA FLOAT)"),
          QStringLiteral("INSERT INTO HDR VALUES (1234.5, 'Ali [x]', '2024-03-05 14:30:00', 42, 99.5)"));
    sdm->DB->Execute(QStringLiteral("DELETE FROM PTARIH"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-02-28 00:00:00.000')"));
    sdm->DB->Execute(QStringLiteral("DELETE FROM OTEL"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('GRAND OTEL')"));
    ParamYaz(QStringLiteral("Rapor Baslik"), sdm->DB->DefaultDatabase(), QStringLiteral("AYLIK RAPOR"));
    sdm->User = QStringLiteral("ADMIN");
    RaporStandartUnvan2 = QStringLiteral("IKINCI UNVAN");
    DataSet &hdr = sorgu(QStringLiteral("SELECT * FROM HDR"));
    hdr.setFieldCurrency(hdr.fieldIndex(QStringLiteral("PARA")), true);

    struct Row {
        const char *fault;
        const char *line;
        QString expected;
    };
    const Row rows[] = {
        {"dollar_gives_two_decimals_and_thousands_right_aligned", "[$TUTAR    ]", QStringLiteral("    1.234,50")},
        {"euro_is_the_same_as_dollar", "[€TUTAR    ]", QStringLiteral("    1.234,50")},
        {"tilde_digit_gives_that_many_decimals", "[~3TUTAR    ]", QStringLiteral("    1.234,500")},
        {"tilde_letter_gives_two_decimals_and_is_dropped", "[~xTUTAR    ]", QStringLiteral("     1.234,50")},
        {"a_float_field_without_marker_is_a_whole_number", "[TUTAR   ]", QStringLiteral("1.235     ")},
        {"a_currency_field_gets_two_decimals", "[PARA    ]", QStringLiteral("99,50     ")},
        {"million_multiplies_before_formatting", "[>*MTUTAR        ]", bosluk(5) + QStringLiteral("1.234.500.000")},
        {"an_integer_field_is_text_only_aligned", "[>SAYI  ]", bosluk(7) + QStringLiteral("42")},
        {"business_date_plus_one_in_ten", "[BUGUN+1 ]", QStringLiteral("29.02.2024")},
        {"business_date", "[BUGUN   ]", QStringLiteral("28.02.2024")},
        {"user_code", "[PYETKILI]", QStringLiteral("ADMIN     ")},
        {"filter_is_blanks", "[FILITRE ]", bosluk(10)},
        {"hotel_name_any_case", "[unvan1      ]", QStringLiteral("GRAND OTEL    ")},
        {"second_title", "[UNVAN2      ]", QStringLiteral("IKINCI UNVAN  ")},
        {"report_title_by_database_name", "[Corvana     ]", QStringLiteral("AYLIK RAPOR   ")},
        {"missing_field", "[YOKALAN  ]", QStringLiteral("UNDEFINED  ")},
        {"time_field_as_hours_and_minutes", "[GIRISSAAT]", QStringLiteral("14:30      ")},
        {"field_number_with_brackets_blanked", "[.1      ]", QStringLiteral("Ali  x    ")},
        {"field_number_out_of_range_is_missing", "[.9      ]", QStringLiteral("UNDEFINED ")},
        {"centred_value_rounds_the_left_blanks_up", "[:ADI      ]", bosluk(3) + QStringLiteral("Ali  x") + bosluk(3)},
        {"colon_and_its_next_character_dropped_from_the_name", "[AD:XI     ]", QStringLiteral("Ali  x") + bosluk(6)},
        {"too_long_a_value_is_cut", "[ADI ]", QStringLiteral("Ali  x")},
        {"two_placeholders_on_one_line", "A[>SAYI] B[SAYI ]", QStringLiteral("A     42 B42     ")},
    };
    for (const Row &row : rows) {
        QString line = QString::fromUtf8(row.line);
        BaslikAlanlariniDoldur(line, QStringLiteral("TEST.LST"), &hdr);
        EXPECT_EQ(line, row.expected) << row.fault;
        EXPECT_EQ(line.size(), QString::fromUtf8(row.line).size()) << row.fault << ": the layout stays";
    }
    EXPECT_EQ(hdr.FieldByName(QStringLiteral("GIRISSAAT")).def().displayFormat, QStringLiteral("HH:MM"))
        << "a header field shown as a time keeps its format";

    QString words = QStringLiteral("[%TUTAR") + bosluk(70) + QLatin1Char(']');
    BaslikAlanlariniDoldur(words, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(words.trimmed(), TutariYaziyaCevir(1234.5));

    const TestDay day;
    QString today = QStringLiteral("[GTARIH  ]");
    BaslikAlanlariniDoldur(today, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(today, day.expected(today, [](QDate d) { return KisaTarihMetni(d); }));
    QString now = QStringLiteral("[>BUSAAT ]");
    BaslikAlanlariniDoldur(now, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^  \\d\\d:\\d\\d:\\d\\d$")).match(now).hasMatch()) << now.toStdString();

    QString detailLine = QStringLiteral("{[SAYI]}");
    BaslikAlanlariniDoldur(detailLine, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(detailLine, QStringLiteral("{[SAYI]}")) << "a detail line is left alone";
}

TEST_F(ListeTasarimi, HeaderTextsThatAreNoNumberRaiseTheConversionError)
{
    tablo(QStringLiteral("CREATE TABLE HDR (ADI VARCHAR(20), TUTAR FLOAT)"), QStringLiteral("INSERT INTO HDR VALUES ('A', 1)"));
    DataSet &hdr = sorgu(QStringLiteral("SELECT * FROM HDR"));
    hdr.setFieldDisplayFormat(hdr.fieldIndex(QStringLiteral("TUTAR")), QStringLiteral("#,##0.00 TL"));
    for (const char *text : {"[BUGUN+X  ]", "[BUGUN+   ]", "[.A  ]", "[$TUTAR     ]"}) {
        QString line = QString::fromUtf8(text);
        EXPECT_THROW(BaslikAlanlariniDoldur(line, QStringLiteral("TEST.LST"), &hdr), EConvertError) << text;
    }
}

namespace {

const QStringList kGrupOrnegi = {
    QStringLiteral("GRUP     ADI     TUTAR"),
    QStringLiteral("-------- ------- ----------"),
    QStringLiteral("{[^GRUP ] [ADI  ] [+TUTAR  ]}"),
    QStringLiteral("SON"),
};

} // namespace

TEST_F(ListeTasarimi, GroupTotalsOfThreeAndTwoRowsLineByLine)
{
    tablo(QStringLiteral("CREATE TABLE D (GRUP VARCHAR(5), ADI VARCHAR(5), TUTAR FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('X','a',1),('X','b',2),('X','c',3),('Y','d',10),('Y','e',20)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QStringList out = uret(kGrupOrnegi, QStringLiteral("TEST.LST"), nullptr, &d);
    const QStringList expected = {
        QStringLiteral("GRUP     ADI     TUTAR"),
        QStringLiteral("-------- ------- ----------"),
        QStringLiteral(" Grup : X"),
        QStringLiteral(" ........"),
        QStringLiteral(" X        a                1 "),
        QStringLiteral(" X        b                2 "),
        QStringLiteral(" X        c                3 "),
        QLatin1Char(' ') + QString(27, QLatin1Char('_')),
        QStringLiteral(" Adet :    3               6 "),
        QString(),
        QStringLiteral(" Grup : Y"),
        QStringLiteral(" ........"),
        QStringLiteral(" Y        d               10 "),
        QStringLiteral(" Y        e               20 "),
        QLatin1Char(' ') + QString(27, QLatin1Char('_')),
        QStringLiteral(" Adet :    2              30 "),
        QString(),
        QLatin1Char(' ') + QString(28, QLatin1Char('=')),
        bosluk(18) + QStringLiteral("        36 "),
        QStringLiteral(" "),
        QStringLiteral("SON"),
    };
    EXPECT_EQ(out, expected);
    EXPECT_EQ(DokumBaslik1, kGrupOrnegi[0]);
    EXPECT_EQ(DokumBaslik2, kGrupOrnegi[1]);
    EXPECT_EQ(d.RecNo(), 1) << "the detail data set ends on its first record";
}
