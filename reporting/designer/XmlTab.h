#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace report {

class Report;

// The design's stored form as text. "Uygula" asks for the text to replace the design; a
// text that does not read is refused with its line and column and the cursor goes there.
class XmlTab : public QWidget {
    Q_OBJECT
public:
    explicit XmlTab(QWidget *parent = nullptr);

    // Shows the report's stored form; what the user typed and did not apply is dropped.
    void showDesign(const Report &report);
    // Whether the text was edited since it was shown.
    bool isEdited() const { return m_edited; }
    QString text() const;
    void setText(const QString &text);
    // Puts the cursor where a refusal's "line L, column C" points.
    void showPlaceOf(const QString &refusal);

    QPlainTextEdit *editor() const { return m_edit; }
    QPushButton *applyButton() const { return m_apply; }

    // The design's stored form as text, in the encoding-independent form the tab shows.
    static QString designText(const Report &report);
    // Replaces the report's design by the text, stored as the report's design was (encoding,
    // compression). Returns why it was refused, with the report unchanged; empty when done.
    static QString applyDesignText(Report &report, const QString &text);

signals:
    void applyRequested();

private:
    QPlainTextEdit *m_edit = nullptr;
    QPushButton *m_apply = nullptr;
    bool m_edited = false;
    bool m_crlf = false;
};

} // namespace report
