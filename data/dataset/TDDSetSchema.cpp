// Schema repair and error explanation of TDDSet.

#include "dataset/TDDSet.h"

#include "dataset/AlterTableTypes.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TableCatalog.h"
#include "messages/MessageSink.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The memo named mmoSQL of the program's main window, where data errors are explained.
QWidget *explanationMemo()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The window itself may be the memo; otherwise its children are searched, and the first
        // match ends the search.
        if (w->objectName() == QLatin1String("mmoSQL"))
            return w;
        if (QWidget *memo = w->findChild<QWidget *>(QStringLiteral("mmoSQL")))
            return memo;
    }
    return nullptr;
}

// Opens `q` on the table's first row, for the columns the table has.
void openFirstRow(DataSet &q, TCorvanaDB &db, const QString &table)
{
    q.setConnection(&db);
    q.setCommandText(QStringLiteral("SELECT TOP 1 * FROM ") + SqlDialect::quoteIdentifier(table));
    q.Open();
}

void appendLine(QWidget *memo, const QString &line)
{
    // Other widget classes take no text here, so for them the line is dropped.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(memo))
        plain->appendPlainText(line);
    else if (auto *rich = qobject_cast<QTextEdit *>(memo))
        rich->append(line);
}

} // namespace

QList<FieldDef> TDDSet::schemaFields() const
{
    // The design fields say what the table should look like; without them there is just the
    // dataset's own field list to go by.
    return hasDesignFields() ? designFields() : fieldDefs();
}

bool TDDSet::OpenFix()
{
    if (Active())
        return false;
    try {
        Open();
        ModifyTable();
        return true;
    } catch (const EDatabaseError &) {
        // The open or the widening failed, so missing columns are added and the dataset is
        // reopened. The result is false even when that works, and an error in AlterTable goes to
        // the caller.
        AlterTable();
        return false;
    }
}

bool TDDSet::ModifyTable()
{
    TCorvanaDB &db = defaultConnection();
    DataSet q;
    openFirstRow(q, db, eTableName);
    bool altered = false;
    for (const FieldDef &f : schemaFields()) {
        // Columns only grow: a design size of 50 over a table size of 30 is altered, 20 over 30 is
        // not. A column the table lacks is left to AlterTable.
        const int c = q.fieldIndex(f.name);
        // Only a text column's size is its length; the "size" of a decimal is its scale.
        if (f.fieldKind != TFieldKind::fkData || c < 0 || !isTextField(f.dataType) ||
            f.size <= q.fieldDefs()[c].size)
            continue;
        // ALTER COLUMN restates the type, so the present type name is read first and just the
        // length changes.
        DataSet type;
        type.setConnection(&db);
        type.setCommandText(db.dialect().columnTypeNameSql(eTableName, f.name));
        type.Open();
        const QString typeName = type.IsEmpty() ? QString() : type.Fields(0).AsString();
        db.Execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3(%4) ")
                       .arg(SqlDialect::quoteIdentifier(eTableName), SqlDialect::quoteIdentifier(f.name), typeName)
                       .arg(f.size));
        altered = true;
    }
    // The cached catalog entry describes the old sizes, so it must go before anything reads it
    // again.
    if (altered)
        TableCatalog::forget(db, eTableName);
    Open();
    return true;
}

bool TDDSet::AlterTable()
{
    TCorvanaDB &db = defaultConnection();
    // A SQLite database whose connection string names a Jet provider takes the mapped type
    // unchanged; otherwise the dialect has the last word on it.
    const bool jet = db.engine() == DbEngine::Sqlite &&
                     ConnectionString(db.ConnectionString()).provider().contains(QLatin1String("Jet"), Qt::CaseInsensitive);
    DataSet q;
    openFirstRow(q, db, eTableName);
    bool altered = false;
    for (const FieldDef &f : schemaFields()) {
        // Columns already there are skipped, so a second run adds nothing.
        if (f.fieldKind != TFieldKind::fkData || q.fieldIndex(f.name) >= 0)
            continue;
        QString column;
        if (f.tag == kComputedColumnTag) {
            // For a computed column defaultExpression holds the formula and no type is given:
            // TOPLAM with A*B adds [TOPLAM] AS A*B.
            column = QStringLiteral(" [") + f.name + QStringLiteral("] AS ") + f.defaultExpression;
        } else {
            const QString type = alterTableColumnType(f, jet);
            if (type.isEmpty()) {
                messageSink().showMessage(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :") + f.name);
                // One unmapped type does not stop the other columns from being added.
                continue;
            }
            column = QStringLiteral(" [") + f.name + QStringLiteral("] ") +
                     (jet ? type : db.dialect().addColumnType(type));
        }
        db.Execute(QStringLiteral("ALTER TABLE ") + SqlDialect::quoteIdentifier(eTableName) + QStringLiteral(" ADD ") +
                   column);
        altered = true;
    }
    if (altered)
        TableCatalog::forget(db, eTableName);
    Open();
    return true;
}

void TDDSet::CheckForInvalidData()
{
    QWidget *memo = explanationMemo();
    if (!memo)
        return;
    appendLine(memo, QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*"));
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldDef &d = fieldDefs()[i];
        const QVariant v = currentValue(i);
        // NULL gives an empty text, which is no number, so NULL numbers are listed too; NULL texts
        // are not.
        const QString text = v.isNull() ? QString() : v.toString();
        const QString head = QStringLiteral("%1 (%2) size(%3) : %4")
                                 .arg(objectName() + d.name, fieldTypeName(d.dataType))
                                 .arg(d.size)
                                 .arg(text);
        bool ok = true;
        if (isFloatField(d.dataType)) {
            text.toDouble(&ok);
            if (!ok)
                appendLine(memo, head);
        } else if (isIntegerField(d.dataType)) {
            text.toLongLong(&ok);
            if (!ok)
                appendLine(memo, head);
        } else if (isTextField(d.dataType) && !v.isNull() && text.size() > d.size) {
            // A text of 13 characters in a field of size 10 is reported as 3 too many.
            appendLine(memo, head + QStringLiteral(" - %1 karakter fazla girilmiş").arg(text.size() - d.size));
        }
    }
    appendLine(memo, QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */"));
}

QString TDDSet::DDSetExcStr(const QString &Msg1)
{
    useDefaultConnection();
    if (!m_connection)
        return Msg1;
    const QString lang = m_connection->eUserLang;
    // For TR, or with no language set, the message goes back unchanged and nothing is looked up.
    if (lang.isEmpty() || lang.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
        return Msg1;
    const QString upper = Msg1.toUpper();

    // The command text set here is kept by DoBeforeOpen, so no SELECT is built. A sentence met for
    // the first time is stored, which gives its translations a row to refer to.
    TDDSet sentence;
    sentence.setConnection(m_connection);
    sentence.setCommandText(QStringLiteral("SELECT * FROM LANGSENT WHERE LANGSENT = :LANGSENT"));
    sentence.Parameters.insert(QStringLiteral("LANGSENT"), upper);
    sentence.Open();
    if (sentence.IsEmpty()) {
        sentence.Append();
        sentence.FieldByName(QStringLiteral("FORMNAME")).setValue(QString());
        sentence.FieldByName(QStringLiteral("COMPNAME")).setValue(QString());
        sentence.FieldByName(QStringLiteral("LANGSENT")).setValue(upper);
        sentence.Post();
    }
    // Read after the post, so a newly stored sentence is covered as well.
    const QVariant id = sentence.FieldByName(QStringLiteral("LANGSENTID")).Value();

    TDDSet translation;
    translation.setConnection(m_connection);
    translation.setCommandText(
        QStringLiteral("SELECT * FROM LANGSENTD WHERE LANGCODE = :LANGCODE AND LANGSENTID = :LANGSENTID"));
    translation.Parameters.insert(QStringLiteral("LANGCODE"), lang);
    translation.Parameters.insert(QStringLiteral("LANGSENTID"), id);
    translation.Open();
    if (translation.IsEmpty()) {
        translation.Append();
        translation.FieldByName(QStringLiteral("LANGSENTID")).setValue(id);
        translation.FieldByName(QStringLiteral("LANGCODE")).setValue(lang);
        // Until the row is edited, the upper-cased message stands in as its own translation, and
        // later calls find it here.
        translation.FieldByName(QStringLiteral("TRANSLATION")).setValue(upper);
        translation.Post();
        return upper;
    }
    return translation.FieldByName(QStringLiteral("TRANSLATION")).AsString();
}
