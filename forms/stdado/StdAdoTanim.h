#pragma once

#include <QList>
#include <QString>

// The pieces of the older list form's definition file (Tnm/<name>.Tnm) that need no form.

// The name of a definition file: the first eight characters of `ad`.
QString TanimAdi(const QString &ad);
// The definition file's name for the field sections, titles, "Genel" and the tab keys: a
// form named "FGeneric" takes it from its caption, any other form from its component name.
// Its window keys ("Gorunum", "Max") and print keys always use the component name.
QString AlanTanimAdi(const QString &componentName, const QString &caption);

// A field entry "caption,width": the caption is the text before the first comma (empty
// without one), the width the text after it (the whole value without a comma) read as an
// integer, 30 when it is not one.
struct AlanGirdisi {
    QString baslik;
    int genislik = 30;
};
AlanGirdisi AlanGirdisiOku(const QString &value);

// The widths the column chooser gives `count` chosen fields on a grid `gridWidth` pixels
// wide, in order: with up to 20 fields all but the last share the width evenly (by 20
// when there are more than 15) and the last takes the rest; with more, the first 20 are
// sized so and the later ones keep their widths (not in the list).
QList<int> SecilenKolonGenislikleri(int gridWidth, int count);
