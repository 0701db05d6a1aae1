#pragma once

#include "messages/MessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>

// A message sink for tests: records every message and answers confirmations and
// questions from a queue (Evet when the queue is empty).
class ScriptedMessageSink : public MessageSink {
public:
    enum class Kind { Error, Message, Warning, Confirm, Question };
    struct Entry {
        Kind kind;
        QString text;
        bool yabanci = false;  // shown in the foreign interface language (its buttons too)
    };

    ScriptedMessageSink();
    ~ScriptedMessageSink() override;

    void showError(const QString &text) override { record(Kind::Error, text); }
    void showMessage(const QString &text) override { record(Kind::Message, text); }
    void showWarning(const QString &text) override { record(Kind::Warning, text); }
    OnayCevabi confirm(const QString &text, bool withCancel) override;
    OnayCevabi question(const QString &text) override;
    OnayCevabi show(const Mesaj &m) override;

    void answer(OnayCevabi a) { m_answers << a; }
    const QList<Entry> &entries() const { return m_entries; }
    QStringList texts(Kind kind) const;
    QStringList errors() const { return texts(Kind::Error); }
    QStringList messages() const { return texts(Kind::Message); }
    void clear() { m_entries.clear(); }

private:
    void record(Kind kind, const QString &text) { m_entries.append({kind, text, m_yabanci}); }
    OnayCevabi next();

    QList<Entry> m_entries;
    QList<OnayCevabi> m_answers;
    bool m_yabanci = false;
    MessageSink *m_previous;
};
