// New rows, defaults, posting and the audit log of TDDSet.

#include "dataset/TDDSet.h"

#include "db/DbError.h"
#include "db/RowWriter.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "text/Formats.h"

#include <QSqlQuery>

namespace {

constexpr int kCloneBufferSize = 256;
constexpr int kSummaryLength = 100;
constexpr int kDumpLineLimit = 1000;
constexpr int kNamePad = 12;

// The first "ID" of the upper-cased name is its last two characters.
bool endsInId(const QString &name)
{
    const QString upper = name.toUpper();
    // CARIID passes: ID is at 4 and the length is 6. IDARIID fails, because its first ID is at 0.
    const qsizetype at = upper.indexOf(QLatin1String("ID"));
    return at >= 0 && at == upper.size() - 2;
}

void plainMessage(const QString &text)
{
    messageSink().showMessage(text);
}

QString withoutQuotes(QString text, bool doubleQuotesToo)
{
    text.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (doubleQuotesToo)
        text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return text;
}

} // namespace

// ---- guards --------------------------------------------------------------------------------

void TDDSet::DoBeforeEdit()
{
    if (!eAllowedUpdateKinds.testFlag(ukModify) || readOnlyBatch())
        throw SilentAbort();
    DataSet::DoBeforeEdit();
}

void TDDSet::DoBeforeInsert()
{
    if (readOnlyBatch())
        throw SilentAbort();
    DataSet *master = MasterDataSet();
    // An empty master gets a new row first, so the detail row has one to belong to.
    if (master && master->Active() && master->State() == TDataSetState::dsBrowse && master->IsEmpty())
        master->Insert();
    if (!eAllowedUpdateKinds.testFlag(ukInsert))
        throw SilentAbort();
    // The master's new row must be posted before the detail's starts, so that its key is settled
    // when copyMasterKey reads it.
    if (master && master->State() == TDataSetState::dsInsert)
        master->Post();
    DataSet::DoBeforeInsert();
}

// ---- new rows --------------------------------------------------------------------------------

void TDDSet::DoOnNewRecord()
{
    DataSet::DoOnNewRecord();
    if (FeTransaction)
        applyDefaultExpressions();
    if (FieldCount() > 0) {
        const FieldDef &first = fieldDefs().first();
        // A first column such as an integer CARIID takes its key from the counter as soon as the
        // row is started, not when it is posted; an auto-increment column is left to the database.
        if (first.dataType != TFieldType::ftAutoInc && isSuiteIntegerField(first.dataType) && endsInId(first.name))
            Fields(0).setValue(SayacBul());
    }
    // Sets the branch whatever a default put there; stampRow later fills it only where it is NULL.
    if (eSubeZorunlu && m_connection && !m_connection->eSUBEID.isEmpty()) {
        Field sube = FindField(QStringLiteral("SUBEID"));
        if (sube.isValid())
            sube.setValue(m_connection->eSUBEID);
    }
}

void TDDSet::applyDefaultExpressions()
{
    for (int i = 0; i < FieldCount(); ++i) {
        Field f = Fields(i);
        QString expression = f.DefaultExpression();
        if (expression.isEmpty() || expression.toUpper() == QLatin1String("NEWID"))
            continue;
        try {
            expression.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            // The stripped text is written back, so ((5)) becomes 5 for later rows too.
            f.setDefaultExpression(expression);
            // getdate is worked out here from the local clock; the text itself would be no date.
            if (expression.toLower().contains(QLatin1String("getdate")))
                f.setValue(QDateTime::currentDateTime());
            else if (!expression.isEmpty() && expression != QLatin1String("NULL"))
                f.setValue(expression);
        } catch (const EDatabaseError &e) {
            // One field's bad default is reported and the loop goes on with the next.
            plainMessage(objectName() + f.FieldName() + QStringLiteral(" : ") + e.message());
        }
    }
}

int TDDSet::SayacBul()
{
    TCorvanaDB &db = defaultConnection();
    const QString sql = QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 ") + SqlDialect::quoteText(TableNameFind()) +
                        QLatin1Char(',') + SqlDialect::quoteText(FieldCount() > 0 ? fieldDefs().first().name : QString()) +
                        QStringLiteral(", @ID OUTPUT\r") + QStringLiteral("SELECT @ID");
    QSqlQuery q = db.Execute(sql);
    // Row counts of the procedure's own statements may come before the SELECT's row.
    while (!q.next()) {
        // No result held a row: the caller gets 0 as the counter value.
        if (!q.nextResult())
            return 0;
    }
    return q.value(0).toInt();
}

void TDDSet::InitDefaultValues()
{
    if (!eInitDefaultValues)
        return;
    // Cleared before the work, so the catalog is not asked again at the next open, even if the
    // query fails or there is no table name.
    eInitDefaultValues = false;
    const QString table = TableNameFind();
    if (table.isEmpty() || !m_connection)
        return;
    try {
        const SqlDialect &dialect = m_connection->dialect();
        DataSet q;
        q.setConnection(m_connection);
        q.setCommandText(dialect.columnDefaultsSql(table));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.FieldByName(QStringLiteral("COLUMN_DEFAULT")).IsNull())
                continue;
            Field f = FindField(q.FieldByName(QStringLiteral("COLUMN_NAME")).AsString());
            // A default the field already has wins over the one in the catalog.
            if (!f.isValid() || !f.DefaultExpression().isEmpty() || f.ReadOnly())
                continue;
            QString d = dialect.catalogDefaultText(q.FieldByName(QStringLiteral("COLUMN_DEFAULT")).AsString());
            const TFieldType kind = f.DataType();
            // A GUID default gets braces inside its quotes: ('ABC') becomes ('{ABC}').
            if (kind == TFieldType::ftGuid && !d.contains(QLatin1Char('{'))) {
                const qsizetype open = d.indexOf(QLatin1String("('"));
                if (open >= 0)
                    d.replace(open, 2, QStringLiteral("('{"));
                const qsizetype close = d.indexOf(QLatin1String("')"));
                if (close >= 0)
                    d.replace(close, 2, QStringLiteral("}')"));
            }
            if (kind == TFieldType::ftBoolean) {
                d = d == QLatin1String("0") || d == QLatin1String("((0))") ? QStringLiteral("False") : QStringLiteral("True");
            } else if (isDecimalField(kind)) {
                // The parentheses stay on here: ((1.5)) turns into ((1,5)) with a comma as
                // separator, and applyDefaultExpressions strips them later.
                d.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
            } else if (!isDateTimeField(kind)) {
                // (N'A') loses its first three characters and its last two, leaving A; ((0)) goes
                // straight to the removal below and leaves 0. Date defaults are left whole, and
                // applyDefaultExpressions looks for getdate in them.
                if (d.startsWith(QLatin1String("(N'"))) {
                    d = d.mid(3);
                    if (d.endsWith(QLatin1String("')")))
                        d.chop(2);
                }
                d.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            }
            f.setDefaultExpression(d);
        }
    } catch (const EDatabaseError &) {
    }
}

bool TDDSet::Clone()
{
    // Copied before Append, which moves the current position to the new row.
    QVariantList copied;
    for (int i = 0; i < FieldCount() && i < kCloneBufferSize; ++i)
        copied << currentValue(i);
    Append();
    if (FieldCount() > 0 && endsInId(fieldDefs().first().name) && isSuiteIntegerField(fieldDefs().first().dataType))
        Fields(0).setValue(SayacBul());
    for (int i = 0; i < copied.size(); ++i) {
        const FieldDef &d = fieldDefs()[i];
        const QString upper = d.name.toUpper();
        // Null values are passed over, so the new row's defaults stay. Key-like columns are passed
        // over as well: a first column CARIID keeps its new number, while a CARIID further on is
        // copied as an ordinary value.
        if (d.fieldKind != TFieldKind::fkData || copied[i].isNull() || d.name == QLatin1String("ID") ||
            upper.contains(QLatin1String("OTOID")) || d.dataType == TFieldType::ftAutoInc ||
            (i == 0 && upper.contains(QLatin1String("ID"))))
            continue;
        Fields(i).setValue(copied[i]);
    }
    // The new row is not posted here; posting or cancelling it is up to the caller.
    return true;
}

// ---- posting ------------------------------------------------------------------------------------

void TDDSet::copyMasterKey()
{
    DataSet *master = MasterDataSet();
    if (eMasterDetayFilter.trimmed().isEmpty() || !master)
        return;
    // Handles one equality: (CARIID = :CARIID) shrinks to CARIID=:CARIID, the left part names the
    // detail field, and the second mid() drops the colon before the master's field name.
    QString text = eMasterDetayFilter;
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString detailName = text.left(eq);
    const QString masterName = text.mid(eq + 1).mid(1);
    if (detailName.isEmpty() || masterName.isEmpty())
        return;
    Field detail = FindField(detailName);
    Field source = master->FindField(masterName);
    if (detail.isValid() && source.isValid())
        detail.setValue(source.Value());
}

void TDDSet::stampRow()
{
    if (!m_connection)
        return;
    if (eSubeZorunlu && !m_connection->eSUBEID.isEmpty()) {
        Field sube = FindField(QStringLiteral("SUBEID"));
        if (sube.isValid() && sube.IsNull())
            sube.setValue(m_connection->eSUBEID);
    }
    // Without a user id neither the user nor the date is stamped.
    if (m_connection->eUserID == 0)
        return;
    const bool inserting = State() == TDataSetState::dsInsert;
    Field user = FindField(inserting ? QStringLiteral("ADD_USERID") : QStringLiteral("EDIT_USERID"));
    if (user.isValid() && user.IsNull())
        user.setValue(m_connection->eUserID);
    Field date = FindField(inserting ? QStringLiteral("ADD_DATE") : QStringLiteral("EDIT_DATE"));
    if (date.isValid())
        date.setValue(QDateTime::currentDateTime());
}

void TDDSet::convertValues()
{
    // Turns off both conversions, that of empty texts as well as that of numbers.
    if (eNotSetNumFZero)
        return;
    try {
        for (int i = 0; i < FieldCount(); ++i) {
            Field f = Fields(i);
            const TFieldType kind = f.DataType();
            if (isTextField(kind)) {
                if (eEmptyStringsToNull && !f.IsNull() && f.AsString().isEmpty())
                    f.Clear();
            } else if (isSuiteNumberField(kind) && !f.FieldName().toUpper().contains(QLatin1String("ID")) && isEditing() &&
                       f.IsNull()) {
                // A NULL number becomes 0, except where the name contains ID, so an unset CARIID
                // stays NULL. The match is anywhere in the name, so GIDER stays NULL too.
                f.setValue(0);
            }
        }
    } catch (const EDatabaseError &e) {
        // The try spans the loop: an error leaves the remaining fields unconverted, but the post
        // goes on.
        plainMessage(QStringLiteral("Null to Zero ") + e.message());
    }
}

void TDDSet::recordChangedFields()
{
    // No value means the post is not cached; an empty list means it is cached but changed nothing.
    Fmdfields.reset();
    if (!cachedInBatch())
        return;
    QStringList names;
    const int row = RecNo() - 1;
    for (int i = 0; i < FieldCount(); ++i) {
        if (fieldDefs()[i].fieldKind != TFieldKind::fkData)
            continue;
        const QVariant old = oldValue(row, i);
        const QVariant cur = currentValue(i);
        // The separate null test catches a NULL that became a value with the same text.
        const bool changed = (old.isNull() && !cur.isNull()) ||
                             fieldValueText(fieldDefs()[i], old) != fieldValueText(fieldDefs()[i], cur);
        if (changed && !names.contains(fieldDefs()[i].name))
            names << fieldDefs()[i].name;
    }
    Fmdfields = names;
}

void TDDSet::DoBeforePost()
{
    m_pendingAudit.reset();
    const QString table = TableNameFind();
    // The order matters: master key and stamps go in before the conversions, and the base handler
    // runs before the changed fields are recorded, so that the list and the audit row see the
    // values that are posted.
    copyMasterKey();
    stampRow();
    FLastPostBookmark = GetBookmark();
    convertValues();
    useDefaultConnection();
    DataSet::DoBeforePost();
    // Noted now because the state is no longer dsInsert once the post is done.
    FIsNewRow = State() == TDataSetState::dsInsert;
    recordChangedFields();
    m_pendingAudit = editAuditRow(table);
}

void TDDSet::DoAfterPost()
{
    // The change is written (or cached): now its audit row.
    if (m_pendingAudit) {
        keepAuditRow(*m_pendingAudit);
        m_pendingAudit.reset();
    }
    DataSet::DoAfterPost();
    if (!FeTransaction)
        return;
    const TBookmark bm = FLastPostBookmark ? FLastPostBookmark : GetBookmark();
    if (Fmdfields) {
        // The row's cached old values stay those of the database until the batch is sent,
        // so this list also names the fields an earlier post of the row changed.
        if (!Fmdfields->isEmpty())
            FModifiedFields[bm] = *Fmdfields;
        Fmdfields.reset();
    }
    // A new row stays an insert: posted, edited and posted again, it is already in
    // FInsertedRecords and so is not listed as an update as well.
    if (FIsNewRow && !FInsertedRecords.contains(bm))
        FInsertedRecords << bm;
    else if (!FInsertedRecords.contains(bm) && !FUpdatedRecords.contains(bm))
        FUpdatedRecords << bm;
    FIsNewRow = false;
    FLastPostBookmark = 0;
}

void TDDSet::DoAfterCancel()
{
    // A post that failed may have left these behind; a cancelled change must leave no audit entry.
    m_pendingAudit.reset();
    Fmdfields.reset();
    DataSet::DoAfterCancel();
    FLastPostBookmark = 0;
}

// ---- deleting -------------------------------------------------------------------------------------

void TDDSet::DoBeforeDelete()
{
    if (!eAllowedUpdateKinds.testFlag(ukDelete) || readOnlyBatch())
        throw SilentAbort();
    DataSet::DoBeforeDelete();
    m_pendingAudit.reset();
    // Taken before the delete, while the row can still be read; DoAfterDelete uses them. The first
    // column serves as the key.
    FDeleteRecId = FieldCount() > 0 ? currentValue(0) : QVariant();
    FDeleteRecBM = GetBookmark();
    FDeletedRowWasNew = UpdateStatus() == TUpdateStatus::usInserted;
    useDefaultConnection();
    // A row that never reached the database leaves no trace of its deletion.
    if (!FDeletedRowWasNew)
        m_pendingAudit = deleteAuditRow(TableNameFind());
}

void TDDSet::DoAfterDelete()
{
    if (m_pendingAudit) {
        keepAuditRow(*m_pendingAudit);
        m_pendingAudit.reset();
    }
    DataSet::DoAfterDelete();
    if (!FeTransaction)
        return;
    if (FDeleteRecId.isValid()) {
        // The batch must not send a row that is gone. A NULL key is not listed for deletion, and a
        // key is listed once.
        FInsertedRecords.removeAll(FDeleteRecBM);
        FUpdatedRecords.removeAll(FDeleteRecBM);
        if (!FDeleteRecId.isNull() && !FDeletedRecords.contains(FDeleteRecId))
            FDeletedRecords << FDeleteRecId;
    }
    FDeleteRecId = QVariant();
}

// ---- audit rows ----------------------------------------------------------------------------------

std::optional<AuditRow> TDDSet::editAuditRow(const QString &table)
{
    // Inserts are not logged, nor is anything while the user code is empty.
    if (!m_connection || m_connection->eUserCode.isEmpty() || State() == TDataSetState::dsInsert)
        return std::nullopt;
    const int row = RecNo() - 1;
    bool changed = false;
    // Blobs are not compared, so an edit that touches nothing else writes no audit row.
    for (int i = 0; i < FieldCount() && !changed; ++i) {
        const FieldDef &d = fieldDefs()[i];
        if (d.fieldKind == TFieldKind::fkData && !isBlobField(d.dataType))
            changed = fieldValueText(d, oldValue(row, i)) != fieldValueText(d, currentValue(i));
    }
    if (!changed)
        return std::nullopt;
    QString summary = QStringLiteral("BP : ");
    QString dump;
    const bool hiddenTable = table.compare(QLatin1String("QFO4_REZKREDIKARTI"), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldDef &d = fieldDefs()[i];
        // Just the contents are withheld: a change to SIFRESI, or to a non-blob field of the
        // hidden table, still yields a row with user, time and key.
        if (d.fieldKind != TFieldKind::fkData || d.name == QLatin1String("SIFRESI") || hiddenTable ||
            isBlobField(d.dataType))
            continue;
        const QVariant old = oldValue(row, i);
        const QVariant cur = currentValue(i);
        const QString oldText = fieldValueText(d, old);
        const QString curText = fieldValueText(d, cur);
        QString line = d.name.leftJustified(kNamePad, QLatin1Char(' ')) + QLatin1Char(':');
        // The summary lists changes, the dump also the unchanged fields. ADI going from A to B
        // adds ADI:A->B / to the summary, and its dump line shows both values; fields held as
        // decimal or byte show the current value alone.
        if (!d.heldAsDecimal && !d.heldAsByte && !sameFieldValue(old, cur)) {
            summary += d.name + QLatin1Char(':') + oldText + QStringLiteral("->") + curText + QStringLiteral(" / ");
            line += QLatin1Char(' ') + oldText + QLatin1Char('\t') + QStringLiteral("-->");
        }
        line += QLatin1Char(' ') + curText;
        // A line of 1000 characters or more is left out whole, not cut.
        if (line.size() < kDumpLineLimit)
            dump += line + QLatin1Char('\r');
    }
    AuditRow a;
    a.tarih = QDateTime(QDate::currentDate(), QTime(0, 0));
    a.saat = UzunSaatMetni(QTime::currentTime());
    a.user = m_connection->eUserCode.left(30);
    a.islem = QStringLiteral("YENILE");
    // The name is cut to 15 characters: QFO4_REZKREDIKARTI is stored as QFO4_REZKREDIKA.
    a.table = table.left(15);
    a.kayitNo = FieldCount() > 0 ? Fields(0).AsString().left(25) : QString();
    a.degisiklik = withoutQuotes(summary.left(kSummaryLength), true);
    a.icerik1 = withoutQuotes(dump, true);
    return a;
}

std::optional<AuditRow> TDDSet::deleteAuditRow(const QString &table)
{
    if (!m_connection || m_connection->eUserCode.isEmpty())
        return std::nullopt;
    const bool hiddenTable = table.compare(QLatin1String("QFO4_REZKREDIKARTI"), Qt::CaseInsensitive) == 0;
    QString dump;
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldDef &d = fieldDefs()[i];
        if (d.fieldKind != TFieldKind::fkData || isBlobField(d.dataType) || d.name == QLatin1String("SIFRESI") ||
            hiddenTable)
            continue;
        // Runs before the delete, while the row still stands; a deletion has no new values, so
        // there is one value per field.
        dump += d.name.leftJustified(kNamePad, QLatin1Char(' ')) + QStringLiteral(": ") + Fields(i).AsString() +
                QLatin1Char('\r');
    }
    AuditRow a;
    a.tarih = QDateTime(QDate::currentDate(), QTime(0, 0));
    a.saat = UzunSaatMetni(QTime::currentTime());
    a.user = m_connection->eUserCode.left(30);
    a.islem = QStringLiteral("SIL");
    a.table = table;
    a.kayitNo = FieldCount() > 0 ? Fields(0).AsString() : QString();
    a.degisiklik = QStringLiteral("BD");
    a.icerik1 = withoutQuotes(dump, false);
    return a;
}

void TDDSet::keepAuditRow(const AuditRow &row)
{
    // A cached change reaches the database with its batch; so does its audit row.
    if (cachedInBatch())
        m_batchAudits << row;
    else
        writeAuditRow(row);
}

void TDDSet::writeAuditRow(const AuditRow &row)
{
    if (!m_connection)
        return;
    // A failed log entry is reported but not raised, so it does not turn a finished change into an
    // error.
    try {
        // USER and TABLE are reserved words in SQL, hence their brackets.
        m_connection->Execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                             "VALUES (?,?,?,?,?,?,?,?)"),
                              {row.tarih, row.saat, row.user, row.islem, row.table, row.kayitNo, row.degisiklik,
                               row.icerik1});
    } catch (const EDatabaseError &e) {
        plainMessage(QStringLiteral("Log Kaydedilemedi; ") + e.message());
    }
}
