#pragma once

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

class TCorvanaDB;

// Arguments of "EXEC NAME a, b" or "EXEC NAME @X = a, @Y = b".
struct ProcedureArgs {
    QVariantList positional;
    QMap<QString, QVariant> named;  // keys upper case, without '@'

    // The argument by name when given so, else by position; null when absent.
    QVariant value(int position, const QString &name) const;
};

// On SQLite there are no stored procedures: a procedure the program creates on SQL Server
// is, on SQLite, C++ code registered here under the procedure's name, and
// "EXEC NAME ..." on a SQLite connection runs it. A procedure that returns rows returns
// the query that produced them (TCorvanaDB::selectValues builds a one-row result).
using SqliteProcedure = std::function<QSqlQuery(TCorvanaDB &db, const ProcedureArgs &args)>;

class ProcedureRegistry {
public:
    static void add(const QString &name, SqliteProcedure procedure);
    static bool contains(const QString &name);
    static const SqliteProcedure *find(const QString &name);

    // Recognises "EXEC[UTE] [dbo.]NAME args [WITH RECOMPILE]"; false for any other
    // statement. A '?' argument takes the next of `bound` in order. A malformed argument
    // list throws EDatabaseError.
    static bool parseExec(const QString &sql, QString *name, ProcedureArgs *args, const QVariantList &bound = {});
    // Recognises the output-parameter batch "DECLARE @V type / EXEC NAME args, @V OUTPUT /
    // SELECT @V" (lines apart by CR, LF or both); false for anything else. A stand-in
    // procedure with an output parameter returns the output value as the first column of
    // its one-row result, which is then the batch's result.
    static bool parseOutputBatch(const QString &sql, QString *name, ProcedureArgs *args);
};
