#pragma once

#include <QString>
#include <stdexcept>

// A file that could not be created or written whole. The message is the text the user sees.
class EFCreateError : public std::runtime_error {
public:
    EFCreateError(const QString &fileName, const QString &reason)
        : EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason)) {}
    const QString &message() const { return m_message; }

private:
    explicit EFCreateError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString m_message;
};
