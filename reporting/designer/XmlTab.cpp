/*
 * Shows a design as editable text and turns edited text back into a design. The static methods
 * convert through save, decodeDesign, encodeDesign and load, while the widget holds the text and
 * two flags: whether it was edited and whether it came with CR LF line ends. The button only emits
 * applyRequested, so the receiver has to do the applying.
 */
#include "designer/XmlTab.h"

#include "engine/DesignText.h"
#include "engine/Report.h"
#include "engine/ReportError.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

namespace report {

XmlTab::XmlTab(QWidget *parent) : QWidget(parent)
{
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("memoXml"));
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_apply = new QPushButton(QStringLiteral("Uygula"), this);
    m_apply->setObjectName(QStringLiteral("btnUygula"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { m_edited = true; });
    connect(m_apply, &QPushButton::clicked, this, &XmlTab::applyRequested);
}

void XmlTab::showDesign(const Report &report)
{
    QString text;
    try {
        text = designText(report);
    } catch (const ReportError &e) {
        text = e.message();
    }
    // The editor keeps lines by plain line ends; a design written with CR LF gets them back.
    m_crlf = text.contains(QStringLiteral("\r\n"));
    m_edit->setPlainText(text);
    // Has to follow setPlainText, whose textChanged signal sets the flag.
    m_edited = false;
}

QString XmlTab::text() const
{
    QString t = m_edit->toPlainText();
    // Every line end becomes CR LF, so a design that mixed both kinds comes back with CR LF
    // throughout.
    return m_crlf ? t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")) : t;
}

void XmlTab::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

void XmlTab::showPlaceOf(const QString &refusal)
{
    static const QRegularExpression place(QStringLiteral("line (\\d+), column (\\d+)"));
    const QRegularExpressionMatch m = place.match(refusal);
    if (!m.hasMatch())
        return;
    const QTextBlock block = m_edit->document()->findBlockByNumber(m.captured(1).toInt() - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::max(0, m.captured(2).toInt() - 1));
    m_edit->setTextCursor(cursor);
    m_edit->setFocus();
}

QString XmlTab::designText(const Report &report)
{
    StoredDocument doc;
    return decodeDesign(report.save(), &doc);
}

QString XmlTab::applyDesignText(Report &report, const QString &text)
{
    try {
        StoredDocument doc;
        // Decoded for doc alone: it carries how the current design is stored, and encodeDesign
        // needs that for the new text, so this comes before load.
        decodeDesign(report.save(), &doc);
        report.load(encodeDesign(text, doc));
        return {};
    } catch (const ReportError &e) {
        return e.message();
    }
}

} // namespace report
