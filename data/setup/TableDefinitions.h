#pragma once

#include <QList>
#include <QString>

class DataSet;

// Table definitions as the suite's table-definition modules hold them: a table name and
// its fields, the first field being the key. The data module creates the tables from them
// (sdm/CompanyDatabase.h): from the first field, widened to the whole definition by the
// dataset's own schema repair, or the base tables of a fresh database whole.
enum class AlanTuru { Metin, Memo, Tamsayi, KucukTamsayi, BuyukTamsayi, OtoArtan, Guid, TarihSaat, Mantiksal, Ondalik };

struct AlanTanimi {
    QString ad;
    AlanTuru tur = AlanTuru::Metin;
    int boyut = 0;  // characters of a text field
};

struct TabloTanimi {
    QString ad;
    QList<AlanTanimi> alanlar;
};

// The T-SQL type of a field ("NVARCHAR(50)", "INT IDENTITY(1,1)", ...).
QString AlanTipi(const AlanTanimi &alan);
// The rest of a CREATE TABLE statement for the whole definition: "[A] INT NOT NULL , ... )";
// for the report tables, whose keys the first-field rule cannot state, their own.
QString TabloSutunlari(const TabloTanimi &tablo);
// Gives a dataset the definition's fields as its design-time fields (a text field without
// a size gets 20 characters, as its column does).
void addDefinitionFields(DataSet &dataSet, const TabloTanimi &tablo);

// The tables of the setup database (the setup table-definition module).
const QList<TabloTanimi> &KurulumTablolari();
// The standard company tables this program knows of the company table-definition module:
// users and their rights, branches, currencies and rates, messages, the definitions of the
// list forms (FORMLAR) and the address book (REHBER). The rest of the suite's company schema is an installation
// resource.
const QList<TabloTanimi> &StandartTablolar();
