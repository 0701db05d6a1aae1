/*
 * Installs itself as the program's message sink for its lifetime and puts the earlier one back
 * when it goes, so nested sinks must end in reverse order.
 */
#include "ScriptedMessageSink.h"

ScriptedMessageSink::ScriptedMessageSink() : m_previous(setMessageSink(this)) {}

ScriptedMessageSink::~ScriptedMessageSink()
{
    setMessageSink(m_previous);
}

OnayCevabi ScriptedMessageSink::next()
{
    return m_answers.isEmpty() ? OnayCevabi::Evet : m_answers.takeFirst();
}

OnayCevabi ScriptedMessageSink::confirm(const QString &text, bool)
{
    record(Kind::Confirm, text);
    return next();
}

OnayCevabi ScriptedMessageSink::question(const QString &text)
{
    record(Kind::Question, text);
    return next();
}

QStringList ScriptedMessageSink::texts(Kind kind) const
{
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.kind == kind)
            out << e.text;
    return out;
}

OnayCevabi ScriptedMessageSink::show(const Mesaj &m)
{
    // record() copies this flag into each entry made during the base class's show(); it is cleared
    // afterwards so that direct calls are not marked.
    m_yabanci = m.yabanci;
    const OnayCevabi answer = MessageSink::show(m);
    m_yabanci = false;
    return answer;
}
