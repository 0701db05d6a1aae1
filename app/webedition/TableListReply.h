#pragma once

#include <QJsonDocument>
#include <QString>
#include <optional>
#include <stdexcept>

// One table of the web edition's table list (MIGRATE_INFO).
struct TabloSatiri {
    QString TabloAdi;      // local table
    QString PrimaryKey;    // its key column
    QString SpName;        // the web edition's procedure that receives the pages
    QString Name;          // display name
    int Sira = 0;          // order; unique within the list
    QString WhereCond;     // SQL condition fragment, quotes doubled as in a literal
    QString WEBTABLENAME;  // table on the web side; empty: no flags and no check
    QString WEBFIELD;      // key column on the web side
};

// A reply that cannot be read as a table list, or a row that lacks a member.
class TableListError : public std::runtime_error {
public:
    explicit TableListError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The reply to the table-list request: {"TotalCount": n, "ResultSets": [[{row}, ...]]}.
class TableListReply {
public:
    // Throws TableListError when the text is not JSON.
    explicit TableListReply(const QString &apiResponse);

    // How many rows to read at most: "TotalCount", or 100 when it is null.
    int rowLimit() const;

    // Row i (from 0); nullopt when its "TABLOADI" is missing or null, which ends the list.
    // Throws TableListError when another member is missing or "SIRA" is not a whole number.
    std::optional<TabloSatiri> row(int i) const;

private:
    QJsonDocument m_doc;
};
