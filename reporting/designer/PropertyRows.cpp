/*
 * Decides which rows the property editor shows for a kind of node and translates values between
 * the node and the text in a row. One fixed table gives the order, categories and captions, and
 * the engine's vocabulary decides which of those rows a kind has and which form a value takes.
 * shownValue turns a stored value into text, and applyValue reads a text back, checks it and only
 * then writes it to the node. Both go through propertyChoices for enumerations and flag sets, so
 * captions on screen and captions accepted come from one list.
 */
#include "designer/PropertyRows.h"

#include "designer/DesignEdits.h"
#include "engine/ReportNode.h"
#include "engine/ReportPage.h"
#include "engine/ReportTypes.h"

#include <QColor>

namespace report {
namespace {

struct RowText {
    Prop prop;
    const char *category;
    const char *caption;
};

// The editor's rows in order: categories appear in the order of their first row.
const RowText kRows[] = {
    {Prop::Name, "Genel", "Ad"},
    {Prop::Description, "Genel", "Açıklama"},
    {Prop::Visible, "Genel", "Görünür"},
    {Prop::PreviewButtons, "Genel", "Önizleme Düğmeleri"},
    {Prop::Script, "Genel", "Betik (saklanır, çalıştırılmaz)"},
    {Prop::Left, "Konum ve Boyut", "Sol"},
    {Prop::Top, "Konum ve Boyut", "Üst"},
    {Prop::Width, "Konum ve Boyut", "Genişlik"},
    {Prop::Height, "Konum ve Boyut", "Yükseklik"},
    {Prop::Align, "Konum ve Boyut", "Banttaki Yeri"},
    {Prop::Text, "Metin", "Metin"},
    {Prop::StyleName, "Metin", "Stil"},
    {Prop::FontName, "Yazı Tipi", "Yazı Tipi"},
    {Prop::FontSize, "Yazı Tipi", "Boyut"},
    {Prop::FontStyle, "Yazı Tipi", "Biçem"},
    {Prop::FontColor, "Renkler", "Yazı Rengi"},
    {Prop::Fill, "Renkler", "Dolgu Rengi"},
    {Prop::CheckColor, "Renkler", "İşaret Rengi"},
    {Prop::FrameLines, "Çerçeve", "Çizgiler"},
    {Prop::FrameWidth, "Çerçeve", "Kalınlık"},
    {Prop::FrameColor, "Çerçeve", "Renk"},
    {Prop::HAlign, "Hizalama", "Yatay"},
    {Prop::VAlign, "Hizalama", "Dikey"},
    {Prop::WordWrap, "Yerleşim", "Sözcük Kaydır"},
    {Prop::AutoWidth, "Yerleşim", "Otomatik Genişlik"},
    {Prop::StretchMode, "Yerleşim", "Uzama"},
    {Prop::Stretch, "Yerleşim", "Uzayabilir"},
    {Prop::PrintOnFirstPage, "Yerleşim", "İlk Sayfada Yazdır"},
    {Prop::StartNewPage, "Yerleşim", "Yeni Sayfada Başla"},
    {Prop::ReprintOnNewPage, "Yerleşim", "Her Sayfada Yinele"},
    {Prop::FormatKind, "Görüntü Biçimi", "Tür"},
    {Prop::FormatText, "Görüntü Biçimi", "Kalıp"},
    {Prop::DecimalSeparator, "Görüntü Biçimi", "Ondalık Ayırıcı"},
    {Prop::ThousandSeparator, "Görüntü Biçimi", "Binlik Ayırıcı"},
    {Prop::HideZeros, "Görüntü Biçimi", "Sıfırları Gizle"},
    {Prop::HighlightActive, "Vurgulama", "Etkin"},
    {Prop::HighlightCondition, "Vurgulama", "Koşul"},
    {Prop::HighlightFontName, "Vurgulama", "Yazı Tipi"},
    {Prop::HighlightFontSize, "Vurgulama", "Boyut"},
    {Prop::HighlightFontStyle, "Vurgulama", "Biçem"},
    {Prop::HighlightFontColor, "Vurgulama", "Yazı Rengi"},
    {Prop::HighlightFill, "Vurgulama", "Dolgu Rengi"},
    {Prop::DataSet, "Veri", "Veri Kümesi"},
    {Prop::Condition, "Veri", "Grup Koşulu"},
    {Prop::CheckExpression, "Veri", "İfade"},
    {Prop::Checked, "Veri", "İşaretli"},
    {Prop::CheckStyle, "Veri", "İşaret"},
    {Prop::UserName, "Veri", "Kullanıcı Adı"},
    {Prop::Sql, "Veri", "SQL"},
    {Prop::Master, "Veri", "Ana Veri Kümesi"},
    {Prop::MasterFields, "Veri", "Ana Alanlar"},
    {Prop::Fields, "Veri", "Alanlar"},
    {Prop::Picture, "Resim", "Resim"},
    {Prop::KeepAspectRatio, "Resim", "Oranı Koru"},
    {Prop::Center, "Resim", "Ortala"},
    {Prop::Stretched, "Resim", "Sığdır"},
    {Prop::Diagonal, "Çizgi", "Çapraz"},
    {Prop::ShapeKind, "Şekil", "Şekil"},
    {Prop::PaperSize, "Sayfa", "Kağıt"},
    {Prop::PaperWidth, "Sayfa", "Kağıt Genişliği (mm)"},
    {Prop::PaperHeight, "Sayfa", "Kağıt Yüksekliği (mm)"},
    {Prop::Orientation, "Sayfa", "Yön"},
    {Prop::LeftMargin, "Sayfa", "Sol Kenar Boşluğu (mm)"},
    {Prop::TopMargin, "Sayfa", "Üst Kenar Boşluğu (mm)"},
    {Prop::RightMargin, "Sayfa", "Sağ Kenar Boşluğu (mm)"},
    {Prop::BottomMargin, "Sayfa", "Alt Kenar Boşluğu (mm)"},
    {Prop::CharactersPerInch, "Sayfa", "İnçte Karakter"},
    {Prop::LinesPerInch, "Sayfa", "İnçte Satır"},
};

// What the editor calls the stored names of enumerations and flag sets.
const std::pair<const char *, const char *> kChoiceCaptions[] = {
    {"Portrait", "Dikey"}, {"Landscape", "Yatay"}, {"Left", "Sol"}, {"Right", "Sağ"}, {"Center", "Orta"},
    {"Justify", "İki Yana"}, {"Top", "Üst"}, {"Bottom", "Alt"}, {"None", "Yok"}, {"Width", "Genişlik Boyunca"},
    {"Client", "Tamamı"}, {"Stretch", "Metne Göre"}, {"MaxHeight", "Bant Yüksekliğine"}, {"Text", "Metin"},
    {"Numeric", "Sayı"}, {"DateTime", "Tarih-Saat"}, {"Rectangle", "Dikdörtgen"},
    {"RoundRectangle", "Yuvarlak Dikdörtgen"}, {"Ellipse", "Elips"}, {"Triangle", "Üçgen"}, {"Diamond", "Eşkenar Dörtgen"},
    {"Diagonal1", "Çapraz 1"}, {"Diagonal2", "Çapraz 2"}, {"Cross", "Çarpı"}, {"Check", "Onay"},
    {"Bold", "Kalın"}, {"Italic", "İtalik"}, {"Underline", "Altı Çizili"}, {"StrikeOut", "Üstü Çizili"},
    {"Print", "Yazdır"}, {"Load", "Aç"}, {"Save", "Kaydet"}, {"Export", "Dışa Aktar"}, {"Zoom", "Yakınlaştır"},
    {"Find", "Bul"}, {"Outline", "Anahat"}, {"PageSetup", "Sayfa Ayarları"}, {"Tools", "Araçlar"},
    {"Edit", "Düzenle"}, {"Navigator", "Gezinti"}, {"QuickExport", "Hızlı Dışa Aktar"},
};

// Paper size has its own captions here instead of going through the stored names; a code outside
// the table, such as 8, is shown and accepted as a plain number.
const PropertyChoice kPapers[] = {{9, QStringLiteral("A4")}, {11, QStringLiteral("A5")}, {1, QStringLiteral("Letter")},
                                  {ReportPage::kCustomPaper, QStringLiteral("Özel")}};

// The lookup goes by name alone, so a stored name has the same caption in every property that uses
// it.
QString choiceCaption(const char *name)
{
    for (const auto &[stored, caption] : kChoiceCaptions)
        if (qstrcmp(stored, name) == 0)
            return QString::fromUtf8(caption);
    return QString::fromLatin1(name);
}

const RowText *rowText(Prop prop)
{
    for (const RowText &r : kRows)
        if (r.prop == prop)
            return &r;
    return nullptr;
}

QString captionOf(Prop prop)
{
    const RowText *r = rowText(prop);
    return r ? QString::fromUtf8(r->caption) : QString::fromLatin1(vocabulary::propertyInfo(prop).attribute);
}

// Left and Top are not in the list, so a negative position is accepted; zero passes for the listed
// ones, since applyValue tests for d < 0.
bool mustNotBeNegative(Prop prop)
{
    switch (prop) {
    case Prop::Width: case Prop::Height: case Prop::FontSize: case Prop::HighlightFontSize: case Prop::FrameWidth:
    case Prop::PaperWidth: case Prop::PaperHeight: case Prop::LeftMargin: case Prop::RightMargin:
    case Prop::TopMargin: case Prop::BottomMargin: case Prop::CharactersPerInch: case Prop::LinesPerInch:
        return true;
    default:
        return false;
    }
}

// A choice by its caption or its stored name.
bool readChoice(Prop prop, const QString &text, int *value)
{
    // Trimming matters for flag sets: "Kalın, İtalik" is split at the comma and the second part
    // arrives with a leading space.
    const QString t = text.trimmed();
    const PropertyInfo &info = vocabulary::propertyInfo(prop);
    // Captions are tried before stored names, so where a text could be both, the caption wins.
    // *value is written on a match only.
    for (const PropertyChoice &c : propertyChoices(prop))
        if (t.compare(c.caption, Qt::CaseInsensitive) == 0) {
            *value = c.value;
            return true;
        }
    if (info.names)
        for (const EnumName *n = info.names; n->name; ++n)
            if (t.compare(QLatin1String(n->name), Qt::CaseInsensitive) == 0) {
                *value = n->value;
                return true;
            }
    return false;
}

QString refused(Prop prop, const QString &text, const QString &expected)
{
    // The three-argument arg() fills all places in one pass, so a "%1" typed by the user stays as
    // typed. For Left and the text "abc" the message starts with: Sol: "abc" bir sayı değil.
    return QStringLiteral("%1: \"%2\" %3; değer değiştirilmedi.").arg(captionOf(prop), text, expected);
}

} // namespace

// The category order is taken from the table first, then the table is walked once per category. A
// row placed far from its category in the table therefore still lands under it.
QList<PropertyRow> propertyRows(Kind kind)
{
    const auto &props = vocabulary::propertiesOf(kind);
    const auto has = [&](Prop p) { return std::find_if(props.begin(), props.end(), [p](const PropertyInfo *i) { return i->prop == p; }) != props.end(); };
    QList<PropertyRow> rows;
    QStringList categories;
    for (const RowText &r : kRows) {
        const QString category = QString::fromUtf8(r.category);
        if (!categories.contains(category))
            categories << category;
    }
    for (const QString &category : categories)
        for (const RowText &r : kRows)
            if (QString::fromUtf8(r.category) == category && has(r.prop))
                rows.append({r.prop, category, QString::fromUtf8(r.caption)});
    // Properties the editor has no caption for still get a row, under their stored name.
    for (const PropertyInfo *p : props)
        if (!rowText(p->prop))
            rows.append({p->prop, QStringLiteral("Diğer"), QString::fromLatin1(p->attribute)});
    return rows;
}

QList<PropertyChoice> propertyChoices(Prop prop)
{
    if (prop == Prop::PaperSize)
        return QList<PropertyChoice>(std::begin(kPapers), std::end(kPapers));
    QList<PropertyChoice> out;
    const PropertyInfo &info = vocabulary::propertyInfo(prop);
    if (info.names && (info.form == ValueForm::Enumeration || info.form == ValueForm::FlagSet))
        for (const EnumName *n = info.names; n->name; ++n)
            out.append({n->value, choiceCaption(n->name)});
    return out;
}

QString shownValue(const ReportNode &node, Prop prop)
{
    const PropertyInfo &info = vocabulary::propertyInfo(prop);
    const QVariant v = node.value(prop);
    if (prop == Prop::PaperSize) {
        for (const PropertyChoice &c : kPapers)
            if (c.value == v.toInt())
                return c.caption;
        return QString::number(v.toInt());
    }
    switch (info.form) {
    case ValueForm::Number:
        // Up to ten significant digits without trailing zeros: 12.50 shows as "12.5". The decimal
        // sign is a point whatever the locale, since QString::number uses the C locale.
        return QString::number(v.toDouble(), 'g', 10);
    case ValueForm::Color: {
        const QColor c = v.value<QColor>();
        // An invalid colour stands for no colour. Alpha is written only when it is not 255, so
        // opaque red is "#ff0000" and red with alpha 128 is "#80ff0000".
        return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QStringLiteral("yok");
    }
    case ValueForm::Boolean:
        return v.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case ValueForm::Enumeration:
        for (const PropertyChoice &c : propertyChoices(prop))
            if (c.value == v.toInt())
                return c.caption;
        return QString::number(v.toInt());
    case ValueForm::FlagSet: {
        QStringList parts;
        // A choice is listed when it shares a bit with the value, in the order of the choices;
        // with no bit set the text is empty, which applyValue reads back as 0.
        for (const PropertyChoice &c : propertyChoices(prop))
            if (v.toInt() & c.value)
                parts << c.caption;
        return parts.join(QStringLiteral(", "));
    }
    case ValueForm::Bytes: {
        const qsizetype size = v.toByteArray().size();
        return size ? QStringLiteral("%1 bayt").arg(size) : QStringLiteral("yok");
    }
    case ValueForm::Integer:
        return QString::number(v.toInt());
    case ValueForm::Text:
        break;
    }
    return v.toString();
}

// The text is turned into a value first and the node is written only once that value has been
// accepted, so each refusal returns before anything has changed. Name and paper size are taken out
// before the switch, since they have rules that their form alone does not tell.
QString applyValue(ReportNode &node, Prop prop, const QString &text)
{
    if (node.kind() == Kind::Unknown)
        return QStringLiteral("Bilinmeyen öğeler salt okunurdur.");
    const PropertyInfo &info = vocabulary::propertyInfo(prop);
    const QString t = text.trimmed();
    QVariant value;
    if (prop == Prop::Name) {
        // The same trimmed name is checked and stored, so blanks around the typed name neither
        // affect the check nor end up in the node.
        const QString refusal = nameRefusal(node, t);
        if (!refusal.isEmpty())
            return refusal;
        value = t;
    } else if (prop == Prop::PaperSize) {
        int code = 0;
        bool ok = readChoice(prop, t, &code);
        // A text that is no caption may still be a paper code: "9" selects A4 just as "a4" does,
        // while "0" and "-1" are refused.
        if (!ok)
            code = t.toInt(&ok);
        if (!ok || code <= 0)
            return refused(prop, text, QStringLiteral("bir kağıt değil"));
        // setPaperSize does the writing itself, so the method returns without reaching setValue
        // below. The cast is unconditional: PaperSize must only be applied to a page node.
        static_cast<ReportPage &>(node).setPaperSize(code);
        return {};
    } else {
        switch (info.form) {
        case ValueForm::Text:
            // Texts are stored untrimmed, since blanks at their ends can be part of the text.
            value = text;
            break;
        case ValueForm::Number:
        case ValueForm::Integer: {
            bool ok = false;
            QString number = t;
            // A comma counts as the decimal sign, so "12,5" and "12.5" both give 12.5. Digit
            // grouping is not read: "1.234,5" becomes "1.234.5" and is refused.
            number.replace(QLatin1Char(','), QLatin1Char('.'));
            const double d = number.toDouble(&ok);
            if (!ok)
                return refused(prop, text, QStringLiteral("bir sayı değil"));
            if (d < 0 && mustNotBeNegative(prop))
                return refused(prop, text, QStringLiteral("negatif olamaz"));
            // A whole number with decimals passes: "3,0" gives 3, while 2.5 is compared with 2 and
            // refused.
            if (info.form == ValueForm::Integer && d != double(int(d)))
                return refused(prop, text, QStringLiteral("bir tam sayı değil"));
            value = info.form == ValueForm::Integer ? QVariant(int(d)) : QVariant(d);
            break;
        }
        case ValueForm::Boolean:
            if (t.compare(QLatin1String("Evet"), Qt::CaseInsensitive) == 0)
                value = true;
            else if (t.compare(QLatin1String("Hayır"), Qt::CaseInsensitive) == 0)
                value = false;
            else if (!vocabulary::parseValue(info, t, &value))
                return refused(prop, text, QStringLiteral("Evet ya da Hayır değil"));
            break;
        case ValueForm::Color:
            // An empty text clears the colour just as "yok" does, by storing an invalid QColor.
            if (t.isEmpty() || t.compare(QLatin1String("yok"), Qt::CaseInsensitive) == 0)
                value = QColor();
            else if (!vocabulary::parseValue(info, t, &value))
                return refused(prop, text, QStringLiteral("bir renk değil (#rrggbb ya da yok)"));
            break;
        case ValueForm::Enumeration: {
            int v = 0;
            if (!readChoice(prop, t, &v))
                return refused(prop, text, QStringLiteral("seçeneklerden biri değil"));
            value = v;
            break;
        }
        case ValueForm::FlagSet: {
            int flags = 0;
            // Each part may be a caption or a stored name, and the bits are joined with OR, so
            // order and repeats do not matter. One unknown part refuses the whole text; an empty
            // text sets no flag.
            for (const QString &part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                int v = 0;
                if (!readChoice(prop, part, &v))
                    return refused(prop, text, QStringLiteral("seçeneklerden oluşmuyor"));
                flags |= v;
            }
            value = flags;
            break;
        }
        case ValueForm::Bytes:
            return QStringLiteral("%1 bir dosyadan yüklenir.").arg(captionOf(prop));
        }
    }

    // A page changes its orientation through setOrientation instead of the plain setValue; the
    // group check is what makes the cast to ReportPage valid.
    if (prop == Prop::Orientation && node.group() == KindGroup::Page) {
        static_cast<ReportPage &>(node).setOrientation(Orientation(value.toInt()));
        return {};
    }
    node.setValue(prop, value);
    // A size of its own makes the page's paper one of its own.
    if ((prop == Prop::PaperWidth || prop == Prop::PaperHeight) && node.group() == KindGroup::Page)
        node.setValue(Prop::PaperSize, ReportPage::kCustomPaper);
    return {};
}

} // namespace report
