#include "LogMemo.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

// The memo keeps this many lines before a new one goes on top.
constexpr int kLines = 100;
constexpr int kDrawEveryMs = 100;

} // namespace

LogMemo::LogMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A run writes millions of lines: no undo history of them.
    setUndoRedoEnabled(false);
    m_draw.setSingleShot(true);
    connect(&m_draw, &QTimer::timeout, this, [this] {
        m_sinceDrawn.start();
        viewport()->setUpdatesEnabled(true);
    });
}

void LogMemo::trim()
{
    if (document()->isEmpty() || document()->blockCount() <= kLines)
        return;
    drawSoon();
    removeOldest();
}

void LogMemo::removeOldest()
{
    QTextDocument *doc = document();
    if (doc->isEmpty() || doc->blockCount() <= kLines)
        return;
    // The oldest lines are at the bottom: from the end of the last line kept.
    const QTextBlock lastKept = doc->findBlockByNumber(kLines - 1);
    QTextCursor edit(doc);
    edit.setPosition(lastKept.position() + lastKept.length() - 1);
    edit.setPosition(doc->characterCount() - 1, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
}

void LogMemo::addOnTop(const QString &line)
{
    drawSoon();
    QTextDocument *doc = document();
    // One edit: the cursor's moves are not laid out one by one.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    removeOldest();
    edit.setPosition(0);
    edit.insertText(doc->isEmpty() ? line : line + QLatin1Char('\n'));
    edit.endEditBlock();
}

void LogMemo::drawSoon()
{
    if (m_draw.isActive())
        return;
    if (!m_sinceDrawn.isValid() || m_sinceDrawn.elapsed() >= kDrawEveryMs) {
        m_sinceDrawn.start();
        return;
    }
    // Drawn already within the tenth: the view waits for the rest of it.
    viewport()->setUpdatesEnabled(false);
    m_draw.start(int(kDrawEveryMs - m_sinceDrawn.elapsed()));
}
