#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// One column of a list design made from a text list design.
struct AlanR {
    QString KolonBaslik;                     // column heading
    QString AlanAdi;                         // field name in the main dataset
    QString Alignment = QStringLiteral("Left");  // "Left" or "Right"
    QString DFormat;                         // number pattern of the text design
    int GenisLik = 0;                        // width in characters, brackets included
    bool AltToplam = false;                  // the column is totalled
};

// The columns, title and group field that a text list design describes, read from its
// lines. A table keeps its entries from one reading to the next; each reading rewrites the
// entries of its field line (a pattern only where a number marker gives one).
class AlanTablosu {
public:
    static constexpr int kAlanSayisi = 51;

    std::array<AlanR, kAlanSayisi> alanlar;
    int sonIndeks = -1;   // the last entry the last field line filled; -1 none
    QString baslik;       // the list title
    QString grupAlani;    // the group field ("^" marker), empty for none
    double carpan = 0;    // report units per character of the last list built

    // Resets every entry (texts emptied, alignment "Left", width 0, no total).
    void AlanlariSifirla();
    // Reads the title and the field line's markers. `fieldAt` names the main dataset's
    // field of a 0-based index (empty when there is none), for markers written ".NN".
    void AlanlariBelirle(const QStringList &lines, const std::function<QString(int)> &fieldAt);

    // The sum of the widths of the named entries up to the last one.
    int toplamGenislik() const;

private:
    void alanSatiriniOku(const QString &line, const QString &headingLine, const std::function<QString(int)> &fieldAt);
};
