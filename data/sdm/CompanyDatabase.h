#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class TCorvanaDB;
class TDDSet;
struct TabloTanimi;

// Creating databases from table-definition modules: a module is a set of datasets, each
// naming a table and carrying its fields (the first being the key). A table is created
// from its first field and widened to its whole design by the dataset's own schema repair.

// Creates the table whole when missing, with its key (the first field).
void TabloyuTanimdanYarat(TCorvanaDB &db, const TabloTanimi &tablo);
// Creates every missing table of a list whole (a fresh database's set-up).
void TablolariTanimdanYarat(TCorvanaDB &db, const QList<TabloTanimi> &tables);

// A table-definition module as its class: creating it builds its datasets (and runs the
// module's own create event).
using TanimModuluSinifi = std::function<std::unique_ptr<QObject>()>;

// A module of datasets on a connection, one per definition.
std::unique_ptr<QObject> TanimModuluOlustur(const QList<TabloTanimi> &tables, TCorvanaDB *connection);

// The standard company module (main connection) and the setup module (setup connection,
// whose create event makes the setup database when it is missing).
std::unique_ptr<QObject> TFDMSTDTABLO();
std::unique_ptr<QObject> TFDMSETUPTABLO();

// Creates the dataset's table when missing and widens it to the design. A first field of a
// kind that has no key column clause (floating point, Boolean, ...) creates nothing.
// Errors are shown and the caller goes on.
void TabloyuOlustur(TDDSet &dataset);
// Runs TabloyuOlustur for each dataset of the module that is not a view; a module holding
// SAYACLAR gets the counter procedure on that dataset's connection.
void TanimModulundenTabloYarat(const TanimModuluSinifi &module);
// The counter procedure SPREADID2 on a connection (none: the main one), once per version
// and connection.
void SayacProseduruYarat(TCorvanaDB *connection = nullptr);

bool NesneOzelligiVarmi(const QString &name, const QString &property);
bool ViewMi(const QString &name);

// Creates the setup database VESNOSETUP with its tables and language tables.
void KurulumVeritabaniYarat();

// A database name that may become a file or a database: letters, digits, '_', '-', '.',
// blanks; no path parts.
bool VeritabaniAdiGecerli(const QString &name);
