#pragma once

#include <QString>

#include <optional>

// What a database's error text says, found by searching the text: drivers put prefixes
// before the server's sentence ("[FreeTDS][SQL Server]..."), and servers word the same
// error differently from version to version.

// A delete refused because other rows refer to the row: the referring table as the server
// names it ("dbo.REZERV", or "REZERV" in the older wording), from either quoting. Null when
// the text is no such refusal or names no table.
std::optional<QString> referencingTableOfDelete(const QString &error);

// A duplicate key of a primary-key constraint.
bool isPrimaryKeyViolation(const QString &error);

// The dataset's refusal of a post with an empty required field ("Field 'ADI' must have a
// value"): the field as the text quotes it ("'ADI'"). Null for any other text.
std::optional<QString> fieldWithoutValue(const QString &error);
