#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

// The memo of the transfer log: the newest line on top, at most a hundred and one lines.
// A transfer writes several lines a millisecond: they go into the memo at once, but its
// view is drawn again at most every tenth of a second meanwhile.
class LogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogMemo(QWidget *parent = nullptr);

    // Removes the oldest lines beyond a hundred, then puts `line` on top.
    void addOnTop(const QString &line);
    // Removes the oldest lines beyond a hundred.
    void trim();

private:
    void removeOldest();
    void drawSoon();

    QElapsedTimer m_sinceDrawn;
    QTimer m_draw;
};
