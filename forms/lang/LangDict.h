#pragma once

#include <QString>

class QObject;
class QWidget;

// The translation dictionary. Texts of the program are written in Turkish; in a foreign
// interface every caption and message is looked up in table LANGDICT of the setup
// database by its key, the normalised Turkish text (TurkceKarakterTemizle). Captions
// (TYPE 0) belong to one suite program (APPNAME) or to all (APPNAME empty); messages
// (TYPE 1) are shared. Each language has a column named after its code.
//
// Two program-wide dictionaries cache the table: captions are read at login (SozluguYukle),
// messages on first use. Keys compare ignoring the case of ASCII letters.

// APPNAME of this program's caption entries: "CORVANAV4", "POS", "KPZ" or empty.
QString SozlukUygulamaAdi();

// The translation of one text, or an empty text when there is none. A caption the
// dictionary does not know is inserted into LANGDICT with an empty translation (once per
// run); a message it does not know comes back as its key. The text itself while the
// interface is Turkish.
QString SozluktenCevir(const QString &text, bool isMessage);

// Fills the caption dictionary for the interface language (adding the language's column
// to LANGDICT when it is missing) and empties the message dictionary.
void SozluguYukle();
// One message entry read from LANGDICT into the message dictionary; the key when none.
QString MesajSozlugundenBul(const QString &key);
// Adds an entry unless the table has one for the text.
void SozlugeEkle(const QString &text, bool isMessage, const QString &translation);
// Adds or changes the entry of the text for the interface language.
void SozlukGuncelle(const QString &text, bool isMessage, const QString &translation);
// The key whose caption translation is exactly `text`; `text` itself when there is none.
QString SozluktenGeriCevir(const QString &text);

// Translates every text of a form (or any widget tree, or a popup menu) in place. Each
// text keeps its Turkish source, so translating again never looks a translation up as a
// key; a text that code changed since the last translation becomes the new source.
void FormuCevir(QObject *component);
// Adds every text of the component to LANGDICT as caption entries with empty
// translations (the dictionary editor's "add the texts of a form").
void FormKelimeleriniEkle(QObject *component);

// Ctrl+Alt+L of the base form: in SQL Server mode remember the form as the dictionary
// editor's source form and open the editor (the class registered as "TFLangDict").
void SozlukEditorunuAc(QWidget *form);
QWidget *SozlukKaynakFormu();

// The Turkish source of a caption-like text of the object (the text itself when it was
// never translated), and the caption itself. Captions are the texts of labels, buttons,
// group boxes, menus and actions.
QString KaynakBaslik(QObject *o);
QString Baslik(const QObject *o);
// Sets a caption whose Turkish source is known (the label editor's answer).
void BaslikYaz(QObject *o, const QString &caption, const QString &source);
