/*
 * Turns rich text bytes into the blocks and formatted runs of a QTextDocument in one pass from
 * left to right. RtfOku checks the signature and hands over to Okuyucu, whose loop sends braces to
 * a stack of states, backslashes to the control word code and other bytes to the text code. Bytes
 * gather in one buffer, are decoded into a second one, and reach the document only when something
 * is about to change their format, alignment or paragraph. So the pending text has to be flushed
 * before the state it was read under is altered.
 */
#include "help/RtfReader.h"

#include "text/CodePage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Where the characters of the current group go: into the document, nowhere, or into the font or
// colour table. It is part of Durum, so nested groups inherit it and the closing brace ends it.
enum class Hedef { Metin, Atla, YaziTipleri, Renkler };

// What a group may change for itself: copied to the stack at "{" and restored at "}". Alignment
// and the pending paragraph are not in it, as they outlive the group that set them.
struct Durum {
    bool kalin = false;
    bool italik = false;
    bool altiCizili = false;
    int yaziTipi = -1;      // -1: the document's default font (\deff)
    int yarimPunto = 24;    // \fs: half points
    int renk = 0;           // \cf: 0 is the automatic colour
    int zemin = 0;          // \cb, \highlight
    int uc = 1;             // characters to skip after \uN
    Hedef hedef = Hedef::Metin;
};

// A colour of the colour table while it is read.
struct RenkParcalari {
    int r = 0;
    int g = 0;
    int b = 0;
    // Set once a component word is read. It tells black, \red0\green0\blue0, from an empty entry,
    // which stays the automatic colour.
    bool var = false;
};

// Destinations whose text is not part of the document.
const QSet<QByteArray> &atlananlar()
{
    static const QSet<QByteArray> s = {
        "stylesheet", "info",     "pict",     "object",  "header",   "headerl",  "headerr",  "headerf",
        "footer",     "footerl",  "footerr",  "footerf", "footnote", "listtable", "listoverridetable",
        "revtbl",     "rsidtbl",  "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst", "filetbl", "pgdsctbl", "nonshppict", "shp", "annotation",
        "bkmkstart",  "bkmkend",  "private"};
    return s;
}

// Words that stand for one character. \line becomes U+2028, which breaks the line inside its
// block, where a new block would be a new paragraph with its own alignment.
const QHash<QByteArray, QChar> &simgeler()
{
    static const QHash<QByteArray, QChar> s = {
        {"tab", QLatin1Char('\t')},   {"line", QChar(0x2028)},      {"emdash", QChar(0x2014)},
        {"endash", QChar(0x2013)},    {"bullet", QChar(0x2022)},    {"lquote", QChar(0x2018)},
        {"rquote", QChar(0x2019)},    {"ldblquote", QChar(0x201C)}, {"rdblquote", QChar(0x201D)},
        {"emspace", QChar(0x2003)},   {"enspace", QChar(0x2002)}};
    return s;
}

// Control characters other than the tab are no text of a document: the writer leaves them
// out, and so does the reader, whether they come as bytes, \'xx or \uN.
bool kontrolKarakteri(char16_t c)
{
    return c < 0x20 && c != u'\t';
}

// The parser with its state; one object reads one text.
class Okuyucu {
public:
    Okuyucu(const QByteArray &rtf, QTextDocument *doc) : m_rtf(rtf), m_cursor(doc) {}

    void oku()
    {
        m_cursor.document()->clear();
        m_cursor = QTextCursor(m_cursor.document());
        // One edit: the document is laid out once at the end, not again for every run of text.
        m_cursor.beginEditBlock();
        qsizetype i = 0;
        const qsizetype n = m_rtf.size();
        while (i < n) {
            const char c = m_rtf[i];
            if (c == '{') {
                // Text before the brace is flushed under the outer format, and the state saved
                // here is the one the matching brace brings back.
                metniBosalt();
                m_yigin.append(m_durum);
                m_atlanacak = 0;
                ++i;
            } else if (c == '}') {
                grupBitti();
                ++i;
            } else if (c == '\\') {
                // The index after the backslash may lie at or past the end when the file is cut
                // short; the loop condition then ends the reading.
                i = kontrol(i + 1);
            } else if (c == '\r' || c == '\n') {
                // Bare line ends only wrap the source; paragraphs come from \par or from a
                // backslash before the line end.
                ++i;
            } else {
                karakter(static_cast<unsigned char>(c));
                ++i;
            }
        }
        // Text left over when the last closing brace is missing still reaches the document.
        metniBosalt();
        m_cursor.endEditBlock();
    }

private:
    // One control word or symbol starting after the backslash; returns the next index.
    qsizetype kontrol(qsizetype i)
    {
        const qsizetype n = m_rtf.size();
        if (i >= n)
            return i;
        const char c = m_rtf[i];
        if (c == '\'') {
            // Two hex digits give one byte: \'e7 is 0xE7, "ç" in Windows-1254. Digits that do not
            // parse add nothing, yet their places are passed over all the same.
            bool ok = false;
            const int byte = m_rtf.mid(i + 1, 2).toInt(&ok, 16);
            if (ok)
                karakter(byte);
            return i + 3;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            sembol(c);
            return i + 1;
        }
        qsizetype j = i;
        while (j < n && ((m_rtf[j] >= 'a' && m_rtf[j] <= 'z') || (m_rtf[j] >= 'A' && m_rtf[j] <= 'Z')))
            ++j;
        const QByteArray word = m_rtf.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        qsizetype k = j;
        if (k < n && (m_rtf[k] == '-' || (m_rtf[k] >= '0' && m_rtf[k] <= '9'))) {
            ++k;
            while (k < n && m_rtf[k] >= '0' && m_rtf[k] <= '9')
                ++k;
            // A number too large for int, or a lone minus sign, leaves hasParam false and param 0,
            // so the word acts as if it had no number.
            param = m_rtf.mid(j, k - j).toInt(&hasParam);
        }
        // One space ends the word and belongs to it; a second space is text.
        if (k < n && m_rtf[k] == ' ')
            ++k;
        kelime(word, hasParam, param);
        return k;
    }

    void sembol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            karakter(static_cast<unsigned char>(c));
            break;
        case '~':
            unicode(QChar(0x00A0));
            break;
        case '_':
            unicode(QChar(0x2011));
            break;
        case '*':
            // Skips the rest of the group, whatever word follows. Nothing has to be flushed here,
            // since the opening brace has done it.
            m_durum.hedef = Hedef::Atla;
            break;
        case '\r':
        case '\n':
            kelime("par", false, 0);
            break;
        default:
            break;
        }
    }

    // The order of the tests matters: skipped groups first, then words that switch the
    // destination, then the words of the two tables, and only then those that touch the text. That
    // way \f inside the font table names an entry and does not change the font of the text.
    void kelime(const QByteArray &w, bool hasParam, int p)
    {
        if (m_durum.hedef == Hedef::Atla)
            return;
        if (atlananlar().contains(w)) {
            metniBosalt();
            m_durum.hedef = Hedef::Atla;
            return;
        }
        if (w == "fonttbl") {
            metniBosalt();
            m_durum.hedef = Hedef::YaziTipleri;
            return;
        }
        if (w == "colortbl") {
            metniBosalt();
            m_durum.hedef = Hedef::Renkler;
            m_renk = {};
            return;
        }
        if (m_durum.hedef == Hedef::YaziTipleri) {
            if (w == "f")
                m_tabloYaziTipi = p;
            return;
        }
        if (m_durum.hedef == Hedef::Renkler) {
            if (w == "red")
                m_renk.r = p;
            else if (w == "green")
                m_renk.g = p;
            else if (w == "blue")
                m_renk.b = p;
            else
                return;
            m_renk.var = true;
            return;
        }
        if (w == "ansicpg") {
            const QByteArray name = "windows-" + QByteArray::number(p);
            QStringDecoder probe(name.constData());
            // The name is kept only if a decoder exists for it, as later decoding does not check
            // again.
            m_kodSayfasi = probe.isValid() ? name : QByteArray("windows-1254");
            return;
        }
        if (w == "deff") {
            m_varsayilanYaziTipi = p;
            return;
        }
        if (w == "uc") {
            m_durum.uc = p;
            return;
        }
        if (w == "u") {
            unicode(QChar(ushort(p < 0 ? p + 65536 : p)));
            m_atlanacak = m_durum.uc;
            return;
        }
        if (w == "par") {
            paragrafBitti();
            return;
        }
        if (const auto it = simgeler().constFind(w); it != simgeler().constEnd()) {
            unicode(*it);
            return;
        }
        // Resets the alignment alone; bold, font and the like stay until \plain or the end of the
        // group.
        if (w == "pard") {
            metniBosalt();
            m_hiza = Qt::AlignLeft;
            return;
        }
        const Qt::Alignment align = w == "ql"   ? Qt::AlignLeft
                                    : w == "qc" ? Qt::AlignHCenter
                                    : w == "qr" ? Qt::AlignRight
                                    : w == "qj" ? Qt::AlignJustify
                                                : Qt::Alignment();
        if (align) {
            metniBosalt();
            m_hiza = align;
            return;
        }
        // The change is made on a copy, so that the text read so far can be flushed with the old
        // format before the new one takes over. An unknown word returns without flushing.
        Durum d = m_durum;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || p != 0;
        if (w == "b")
            d.kalin = on;
        else if (w == "i")
            d.italik = on;
        else if (w == "ulnone")
            d.altiCizili = false;
        else if (w.startsWith("ul") && w != "ulc")
            d.altiCizili = on;
        else if (w == "f")
            d.yaziTipi = p;
        else if (w == "fs")
            d.yarimPunto = p > 0 ? p : 24;
        else if (w == "cf")
            d.renk = p;
        else if (w == "cb" || w == "highlight")
            d.zemin = p;
        else if (w == "plain")
            d = Durum{false, false, false, -1, 24, 0, 0, m_durum.uc, m_durum.hedef};
        else
            return;
        metniBosalt();
        m_durum = d;
    }

    // The flush comes before the state is popped: in "{\b x}y" the x is inserted bold and the y is
    // not. A closing brace without an opening one keeps the current state.
    void grupBitti()
    {
        // A font name that was not closed by ";" is stored when its group ends.
        if (m_durum.hedef == Hedef::YaziTipleri && !m_tabloAdi.isEmpty())
            yaziTipiKaydet();
        metniBosalt();
        if (!m_yigin.isEmpty())
            m_durum = m_yigin.takeLast();
        m_atlanacak = 0;
    }

    // A byte of text (or of \'xx) in the file's code page.
    void karakter(int byte)
    {
        if (m_atlanacak > 0) {
            --m_atlanacak;
            return;
        }
        switch (m_durum.hedef) {
        case Hedef::Atla:
            return;
        case Hedef::YaziTipleri:
            if (byte == ';')
                yaziTipiKaydet();
            else
                m_tabloAdi += char(byte);
            return;
        case Hedef::Renkler:
            if (byte == ';') {
                // An entry without components is stored as an invalid QColor, so the entries after
                // it keep their numbers: ";\red255;" makes index 0 automatic and index 1 red.
                m_renkler.append(m_renk.var ? QColor(m_renk.r, m_renk.g, m_renk.b) : QColor());
                m_renk = {};
            }
            return;
        case Hedef::Metin:
            if (!kontrolKarakteri(char16_t(byte)))
                m_baytlar += char(byte);
            return;
        }
    }

    void unicode(QChar c)
    {
        if (m_durum.hedef != Hedef::Metin || kontrolKarakteri(c.unicode()))
            return;
        // Bytes read earlier are decoded first, or this character would overtake them.
        baytlariCoz();
        m_metin += c;
    }

    void yaziTipiKaydet()
    {
        QStringDecoder dec(m_kodSayfasi.constData());
        m_yaziTipleri.insert(m_tabloYaziTipi, QString(dec.decode(m_tabloAdi)).trimmed());
        m_tabloAdi.clear();
    }

    // Decodes the collected bytes in one go, so a character made of several bytes in the file's
    // code page is not cut apart.
    void baytlariCoz()
    {
        if (m_baytlar.isEmpty())
            return;
        QStringDecoder dec(m_kodSayfasi.constData());
        m_metin += dec.decode(m_baytlar);
        m_baytlar.clear();
    }

    QTextCharFormat bicim() const
    {
        QTextCharFormat f;
        f.setFontWeight(m_durum.kalin ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_durum.italik);
        f.setFontUnderline(m_durum.altiCizili);
        // -1 means that no \f is in force, and the \deff font is used. A number absent from the
        // table sets no family.
        const int font = m_durum.yaziTipi < 0 ? m_varsayilanYaziTipi : m_durum.yaziTipi;
        if (const QString family = m_yaziTipleri.value(font); !family.isEmpty())
            f.setFontFamilies({family});
        // Half points to points: \fs21 gives 10.5.
        f.setFontPointSize(m_durum.yarimPunto / 2.0);
        // An index beyond the table yields an invalid colour, and the text keeps the automatic
        // one.
        if (const QColor c = m_renkler.value(m_durum.renk); m_durum.renk > 0 && c.isValid())
            f.setForeground(c);
        if (const QColor c = m_renkler.value(m_durum.zemin); m_durum.zemin > 0 && c.isValid())
            f.setBackground(c);
        return f;
    }

    // Inserts the pending text with the format now in force. A paragraph that \par announced is
    // opened here, only once there is text for it.
    void metniBosalt()
    {
        baytlariCoz();
        if (m_metin.isEmpty())
            return;
        if (m_paragrafBekliyor) {
            m_cursor.insertBlock();
            m_paragrafBekliyor = false;
        }
        hizala();
        m_cursor.insertText(m_metin, bicim());
        m_metin.clear();
    }

    // Works on the block the cursor stands in, so the last alignment that text or \par meets in a
    // paragraph is the one it keeps.
    void hizala()
    {
        QTextBlockFormat b = m_cursor.blockFormat();
        b.setAlignment(m_hiza);
        m_cursor.setBlockFormat(b);
    }

    // A paragraph mark: the next text starts a new paragraph; the mark after the last
    // paragraph adds none.
    void paragrafBitti()
    {
        metniBosalt();
        // Still waiting after the flush means that this paragraph is empty. In "a\par\par b" the
        // second mark inserts the empty block and the b opens a third.
        if (m_paragrafBekliyor)
            m_cursor.insertBlock();
        hizala();
        m_paragrafBekliyor = true;
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &m_rtf;
    QTextCursor m_cursor;
    Durum m_durum;
    QList<Durum> m_yigin;
    QByteArray m_kodSayfasi = "windows-1254";
    QByteArray m_baytlar;
    QString m_metin;
    int m_atlanacak = 0;
    QHash<int, QString> m_yaziTipleri;
    int m_varsayilanYaziTipi = 0;
    int m_tabloYaziTipi = 0;
    QByteArray m_tabloAdi;
    QList<QColor> m_renkler;   // index 0 is the automatic colour
    RenkParcalari m_renk;
    Qt::Alignment m_hiza = Qt::AlignLeft;
    bool m_paragrafBekliyor = false;
};

} // namespace

bool RtfOku(const QByteArray &rtf, QTextDocument *document)
{
    if (!rtf.startsWith("{\\rtf"))
        return false;
    Okuyucu(rtf, document).oku();
    // Filling the document counts as an edit; clearing the flag lets isModified() report the
    // user's changes alone.
    document->setModified(false);
    return true;
}
