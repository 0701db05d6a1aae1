#pragma once

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QString>

#include <array>

class QDataStream;

// How a grid prints: paper, orientation, margins, fitting, shading, the report title and
// the texts at the top and the bottom of every page. Paper goes by the printer's paper
// codes: A4 9, A5 11, Letter 1, and 256 for a paper of its own size (width and height in
// thousandths of a millimetre).
struct GridPageSettings {
    enum Paper { Letter = 1, A4 = 9, A5 = 11, Custom = 256 };

    int paper = A4;
    int customWidth = 210000;    // thousandths of a millimetre
    int customHeight = 297000;
    bool landscape = true;
    // Margins in millimetres: the printed area, and where the page's header and footer
    // texts stand from the paper's edge.
    double marginLeft = 8;
    double marginTop = 8;
    double marginRight = 8;
    double marginBottom = 8;
    double headerMargin = 6.35;
    double footerMargin = 6.35;
    bool fitToWidth = true;
    bool shading = true;         // group rows, headers and summaries on grey
    QString title;               // printed above the first page's rows
    QFont titleFont = QFont(QStringLiteral("Arial"), 14);
    std::array<QString, 3> headerTexts;   // left, centre, right
    std::array<QString, 3> footerTexts;

    // A list's printout: landscape, footer "[Sayfa #] / [Toplam Sayfalar]" and header
    // "[Tarih Yazdırma]", "[Saat Yazdırma]" (in English on a system of another language).
    static GridPageSettings listDefaults(bool turkish);

    // The paper by the name a setting gives ("A4", "A5", "Letter", "Custom", any case):
    // "Custom" takes the width and height. False, and nothing changed, for another name.
    bool setPaperByName(const QString &name, int width, int height);

    // The page as the printer takes it. An unknown paper code or a size of its own that is
    // zero or negative gives A4, with the reason in `message`.
    QPageLayout pageLayout(QString *message = nullptr) const;

    // The text with its macros replaced: "[Sayfa #]" / "[Page #]" the page number,
    // "[Toplam Sayfalar]" / "[Total Pages]" the number of pages, "[Tarih Yazdırma]" /
    // "[Date Printed]" the date and "[Saat Yazdırma]" the time of printing.
    static QString resolved(const QString &text, int page, int pages, const QDateTime &printed);

    // The settings as a stream that knows its own length, so that it may follow other
    // data (a stored view's layout). Reading a stream of another kind or version changes
    // nothing and gives false.
    void write(QDataStream &out) const;
    bool read(QDataStream &in);

    bool operator==(const GridPageSettings &o) const = default;
};
