#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MetinCihazi;

// Printing a text report on a page printer: the title lines bold, the column heading and its
// ruler repeated at the top of each further page, every page closed by a rule and its page
// number, and a line of "=" signs starting a bold part (the totals).

// The per-computer values the printing reads (section "Printer"), as the output form holds them.
struct MetinYazdirmaAyarlari {
    QString satirSayisi = QStringLiteral("75");   // ESS: lines per page
    QString fontBoyutu = QStringLiteral("9");     // EFB: font size
    QString fontAdi = QStringLiteral("Courier New");
    QString yatayGecisSiniri = QStringLiteral("105");
    bool muhasebe = false;  // the accounting program: account lines ("x100 ...") bold
};

// A setting's whole number, or `def` when it is not one.
int SayiVeyaVarsayilan(const QString &text, int def);

// Lines per page: ESS (75 when not a number), in landscape scaled by 210/297.
int SayfaSatirSayisi(const QString &satirSayisi, bool yatay);

// Offers landscape for a report wider than the threshold on a portrait page, and portrait
// for a narrow one in landscape with a font below 10 points. `sor` puts the question and
// gives the answer; the device's orientation follows the answers.
void SatirGenisligiKontrol(MetinCihazi &cihaz, const QStringList &lines, const MetinYazdirmaAyarlari &ayarlar,
                           const std::function<bool(const QString &)> &sor);

// The page routine. False with the device's error when the job could not start.
bool SatirlariYazdir(MetinCihazi &cihaz, const QStringList &lines, const MetinYazdirmaAyarlari &ayarlar,
                     QString *error = nullptr);
