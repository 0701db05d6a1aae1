#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A failure of the report engine: a design that cannot be read, a name that is not there.
// The message is the text the user sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A value that cannot be computed: a division by zero, a text that is no number, a
// function that failed. Raised while an expression is evaluated; `position` (1-based, 0
// when not known yet) is where in the expression it happened.
class EvaluationError : public ReportError {
public:
    explicit EvaluationError(const QString &message, int position = 0)
        : ReportError(message), m_detail(message), m_position(position) {}
    const QString &detail() const { return m_detail; }
    int position() const { return m_position; }

private:
    QString m_detail;
    int m_position;
};

// An expression of a design that does not compile or evaluate. Names the object that holds
// it, the expression and the position (1-based) or the unknown name.
class ExpressionError : public ReportError {
public:
    ExpressionError(const QString &objectName, const QString &expression, int position, const QString &detail)
        : ReportError(compose(objectName, expression, position, detail)),
          m_objectName(objectName), m_expression(expression), m_position(position), m_detail(detail) {}

    const QString &objectName() const { return m_objectName; }
    const QString &expression() const { return m_expression; }
    int position() const { return m_position; }
    const QString &detail() const { return m_detail; }

private:
    static QString compose(const QString &objectName, const QString &expression, int position, const QString &detail)
    {
        QString text = objectName.isEmpty() ? detail : objectName + QStringLiteral(": ") + detail;
        text += QStringLiteral(" in \"%1\"").arg(expression);
        if (position > 0)
            text += QStringLiteral(" at position %1").arg(position);
        return text;
    }

    QString m_objectName;
    QString m_expression;
    int m_position;
    QString m_detail;
};

} // namespace report
