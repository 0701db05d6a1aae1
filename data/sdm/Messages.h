#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;
struct Mesaj;
enum class MesajTuru;

// The message entry points of the data module. Every text is translated through the
// message dictionary (MesajMetni) before it reaches the message sink.

// Error box, then the silent abort. An empty text shows "Program Akışı Durduruldu".
[[noreturn]] void HataVer(const QString &text = {});
[[noreturn]] void HataVerFmt(const QString &format, const QStringList &args);
[[noreturn]] void HataGoster(const QString &text);
void MesajVer(const QString &text);
void MesajVerFmt(const QString &format, const QStringList &args);
void UyariVer(const QString &text);
bool OnayAl(const QString &text);
bool OnayAlFmt(const QString &format, const QStringList &args);
// Yes/No/Cancel; Cancel ends the action with the silent abort.
bool OnayAlIptalli(const QString &text);
// The plain Yes/No/Cancel box: true only for Yes; nothing is aborted.
bool SoruSor(const QString &text);

// The text a message box shows for the caller's text. In a foreign interface it is the
// message dictionary's translation of the text's normalised key (formatted with args when
// formatted); a text the dictionary does not know is shown as written (formatted).
QString MesajMetni(const QString &msg, const QStringList &args, bool formatli);

// The message for the caller's text: shown as MesajMetni gives it, the caller's text kept.
Mesaj composeMessage(MesajTuru tur, const QString &msg, const QStringList &args, bool formatli, bool iptalli = false);

// "%s" and "%d" placeholders filled in order with the arguments (the original's Format).
QString FormatMetni(const QString &format, const QStringList &args);

// The error channel: logs the text when "Error Mesajlarini Kaydet" is on, then shows it
// (and aborts) when "Error Mesajlarini Goster" is on.
void HataKaydet(const QString &text);
// One entry into Errors/ErrorLog.Txt; never throws.
void HataDosyasinaYaz(const QString &text);

// Status bar and session line of a host main form named FMain/FMainS (no-ops otherwise).
void DurumCubuguYaz(const QString &text, int panel);
void OturumBilgisiniGoster();
// Step trace into the host's trace memo, only while the trace switch is on.
void TakipYaz(const QString &text, bool toErrorMemo = false);

// Waiting.
void BeklemeBaslat(const QString &text = {});
void BeklemeBitir();
void BekleFormuGoster(const QString &text);
void BekleMesajiYaz(const QString &text);
void BekleFormuKapat();
void IpucuGoster(int x, int y, const QString &caption, const QString &hint, const QString &unused, int seconds,
                 int maxWidth);

// Translation.
QString MetniCevir(const QString &text, bool isMessage = true);
QString MetniCevirFmt(const QString &format, const QStringList &args, bool isMessage = true);
QString LangSentCevir(const QString &sentence, const QString &langCode);
QString TurkceKarakterTemizle(const QString &text);

// The dictionary installs its lookup here; until then a text is its own translation.
void MetinCevirmeniAyarla(std::function<QString(const QString &text, bool isMessage)> translator);
// The counting wait window installs its close-one-level here.
void BeklemePenceresiKapatmaAyarla(std::function<void()> closeWait);

// Small UI services.
bool DegistirSor(const QString &caption, const QString &prompt, QString &value, bool &replaceAll);
bool OzellikVarmi(const QObject *component, const char *propName);
QString SistemDiliAdiGetir();
