/*
 * Walks the blocks and fragments of a document and writes them as rich text, noting only what
 * changes from one fragment to the next. The font and colour tables grow during that walk, so the
 * body is built first and the header, which has to list them, is put before it at the end. Bicim
 * holds the table numbers and switches last written, and metin escapes the characters.
 */
#include "help/RtfWriter.h"

#include "text/CodePage.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace {

// The first family of the fragment, or the document's default when it names none.
QString aile(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc.defaultFont().family();
}

// Sizes are written in half points: 10.5 becomes 21. Where no positive point size is known the
// result is 24, that is 12 points.
int yarimPunto(const QTextCharFormat &f, const QTextDocument &doc)
{
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    return points > 0 ? int(std::lround(points * 2)) : 24;
}

// An unset property gives an invalid colour, which the caller writes as number 0, the automatic
// colour.
QColor renk(const QTextCharFormat &f, QTextFormat::Property p)
{
    return f.hasProperty(p) ? f.brushProperty(p).color() : QColor();
}

// The index of a value in a table, added at the end when new.
template <typename T>
int indeks(QList<T> &table, const T &value)
{
    qsizetype i = table.indexOf(value);
    if (i < 0) {
        table.append(value);
        i = table.size() - 1;
    }
    return int(i);
}

// Escapes text for the body and the font table. Words such as "\tab " end in a space that the
// reader takes as their delimiter, so it does not show up in the text.
QByteArray metin(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (c == QLatin1Char('\t')) {
            out += "\\tab ";
        } else if (u == 0x2028 || c == QLatin1Char('\n')) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            QByteArray byte;
            if (encodeWindows1254(QString(c), &byte) && byte.size() == 1)
                out += "\\'" + QByteArray::number(uchar(byte[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(short(u)) + '?';
        }
    }
    return out;
}

// The starting values match the \f0\fs24 that precedes the body; changing one side alone would
// give the first fragments a wrong format.
struct Bicim {
    int yaziTipi = 0;
    int boyut = 24;
    bool kalin = false;
    bool italik = false;
    bool altiCizili = false;
    int renk = 0;
    int zemin = 0;
};

} // namespace

QByteArray RtfYaz(const QTextDocument &document)
{
    // Font 0 is the document's default font, the one \deff0 refers to.
    QStringList fonts = {document.defaultFont().family()};
    QList<QColor> colours;
    QByteArray body;
    Bicim current;
    Qt::Alignment alignment = Qt::AlignLeft;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only the horizontal part counts. The alignment is written when it differs from the
        // previous block's, since \par does not reset it.
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a != alignment) {
            alignment = a;
            body += a == Qt::AlignHCenter ? "\\qc " : a == Qt::AlignRight ? "\\qr " : a == Qt::AlignJustify ? "\\qj " : "\\ql ";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            Bicim next;
            next.yaziTipi = indeks(fonts, aile(f, document));
            next.boyut = yarimPunto(f, document);
            next.kalin = f.fontWeight() >= QFont::Bold;
            next.italik = f.fontItalic();
            next.altiCizili = f.fontUnderline();
            const QColor fg = renk(f, QTextFormat::ForegroundBrush);
            const QColor bg = renk(f, QTextFormat::BackgroundBrush);
            // Plus one, because entry 0 of the written table is the automatic colour: the first
            // colour found is \cf1.
            next.renk = fg.isValid() ? indeks(colours, fg) + 1 : 0;
            next.zemin = bg.isValid() ? indeks(colours, bg) + 1 : 0;
            QByteArray words;
            if (next.yaziTipi != current.yaziTipi)
                words += "\\f" + QByteArray::number(next.yaziTipi);
            if (next.boyut != current.boyut)
                words += "\\fs" + QByteArray::number(next.boyut);
            if (next.kalin != current.kalin)
                words += next.kalin ? "\\b" : "\\b0";
            if (next.italik != current.italik)
                words += next.italik ? "\\i" : "\\i0";
            if (next.altiCizili != current.altiCizili)
                words += next.altiCizili ? "\\ul" : "\\ulnone";
            if (next.renk != current.renk)
                words += "\\cf" + QByteArray::number(next.renk);
            if (next.zemin != current.zemin)
                words += "\\highlight" + QByteArray::number(next.zemin);
            // The space closes the last word. Without it, bold text starting with "12" would read
            // as \b12.
            if (!words.isEmpty())
                body += words + ' ';
            body += metin(fragment.text());
            // Kept across paragraphs too, as a paragraph mark leaves the character format alone.
            current = next;
        }
        body += "\\par\r\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 " + metin(fonts[i]) + ";}";
    out += "}\r\n";
    if (!colours.isEmpty()) {
        // The ";" right after the word is the empty entry 0.
        out += "{\\colortbl ;";
        for (const QColor &c : colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1\\pard\\f0\\fs24 " + body + "}\r\n";
    return out;
}
