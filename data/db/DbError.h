#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database or by the connection layer. The message is the
// text the user sees (the driver's own text where there is one).
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
