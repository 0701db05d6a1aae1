#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

namespace report {

// A function's body: takes the arguments (optional ones filled with their defaults) in the
// form expressions work on; throws EvaluationError (or any standard exception) on failure.
using FunctionBody = std::function<QVariant(const QVariantList &args)>;

struct FunctionEntry {
    QString name;
    QString declaration;  // "function Copy(S: String; Index, Count: Integer): String"
    QString description;
    QString category;
    FunctionBody body;
    int minArgs = 0;
    int maxArgs = 0;
    QVariantList defaults;  // the values of the optional parameters, in order
};

// The functions expressions can call, by name (letters compared without regard to case).
// Each has its declaration, its description and category (as a designer lists them) and
// its body. The engine's own routines form the standard table; a host adds the suite's
// functions to a report's copy of it.
class FunctionTable {
public:
    // The engine's conversions, text, date and arithmetic routines.
    static const FunctionTable &standard();

    // Adds the function, or replaces one of the same name. The name and the parameters
    // (with their defaults, "Index: Integer = 0") come from the declaration; throws
    // ReportError when the declaration does not read.
    void add(const QString &declaration, const QString &description, const QString &category, FunctionBody body);
    const FunctionEntry *find(const QString &name) const;
    const std::vector<FunctionEntry> &entries() const { return m_entries; }
    QStringList categories() const;

private:
    std::vector<FunctionEntry> m_entries;
    QHash<QString, size_t> m_index;  // upper-case name -> entry
};

} // namespace report
