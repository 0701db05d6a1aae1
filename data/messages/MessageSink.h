#pragma once

#include "messages/SilentAbort.h"

#include <QString>

enum class OnayCevabi { Evet, Hayir, Iptal };

enum class MesajTuru { Hata, Bilgi, Uyari, Onay };

// One message of the data module's message routines.
struct Mesaj {
    MesajTuru tur = MesajTuru::Bilgi;
    QString metin;        // what the box shows: translated and formatted
    QString orijinal;     // the caller's text before translation (the format text when formatted)
    bool formatli = false;
    bool iptalli = false; // a confirmation with a Cancel button
    // The shown text is in the foreign interface language (a translation, or a text the
    // caller wrote in it): the box's buttons speak that language too. A text that stays
    // Turkish keeps Turkish buttons, so that one box never mixes two languages.
    bool yabanci = false;
};

// Where every message of the program goes. The program installs the message dialog;
// tests install a scripted sink that records texts and answers confirmations.
// Texts arrive already translated; show() also carries the caller's untranslated text.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showError(const QString &text) = 0;
    virtual void showMessage(const QString &text) = 0;
    virtual void showWarning(const QString &text) = 0;
    // Yes/No, or Yes/No/Cancel when withCancel.
    virtual OnayCevabi confirm(const QString &text, bool withCancel) = 0;
    // The platform's plain Yes/No/Cancel question box, captioned with the application title.
    virtual OnayCevabi question(const QString &text) = 0;
    // What the message routines call. The default hands the shown text to the entry
    // points above (Evet for the boxes that ask nothing); the message dialog overrides it
    // to keep the caller's own text.
    virtual OnayCevabi show(const Mesaj &m);
};

// The installed sink; a plain message-box sink until another is installed.
MessageSink &messageSink();
// Installs a sink (not owned); nullptr restores the plain one. Returns the previous one.
MessageSink *setMessageSink(MessageSink *sink);
