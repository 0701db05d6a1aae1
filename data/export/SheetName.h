#pragma once

#include <QString>

// The longest name a sheet can have.
constexpr int kLongestSheetName = 31;

// How a title becomes a sheet's name. Every rule keeps out the characters a sheet name
// cannot hold ([ ] : * ? / \) and stays within 31 characters; they differ in what the
// name serves.
enum class SheetNaming {
    // The list grid's exports: '_' stands for each such character; cut, then trimmed.
    Replaced,
    // The reports' workbooks: such characters are left out; trimmed, cut, trimmed again.
    Dropped,
    // The data module's Excel services, whose title is the file's name as well: such
    // characters and , ( ) " ' are left out, cut to 30 characters, blanks kept.
    FileTitle,
};

// The sheet name of a title under a rule; `fallback` when nothing of the title is left.
QString sheetNameOf(const QString &title, SheetNaming naming, const QString &fallback = {});
