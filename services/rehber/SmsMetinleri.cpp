/*
 * Builds the request texts for the SMS gateways and sorts their replies into results and refusals.
 * Requests are put together as strings, with inserted values passed through the XML escaping
 * first; the template path shares one filler for the real request and its masked log copy. Replies
 * come back as SmsCevabi, where a non-empty `ret` means refused. The functions work on their
 * arguments alone, so they can be called in any order.
 */
#include "rehber/SmsMetinleri.h"

#include "soap/XmlTree.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Each pair is a reply code and its message. Codes are compared as text, so the leading zero
// counts: "02" is found here, "2" is not.
const char *const kMobilusKodlari[][2] = {
    {"01", "Hatalı Kullanıcı Adı/Parola"},
    {"02", "Yetersiz kredi"},
    {"03", "Tanımsız Action değeri"},
    {"04", "Gelen XML Yok"},
    {"05", "XML Düğümü eksik ve ya hatalı"},
    {"06", "Tanımsız Originator"},
    {"07", "MsgId yok"},
    {"08", "Verilen tarihlerde gönderilmiş rapor yok"},
    {"09", "Tarih alanları boş hatalı"},
    {"10", "SMS gönderilemedi"},
    {"11", "Tanımlanamayan hata!!!"},
    {"12", "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı"},
    {"13", "Rapor istenen User yok"},
    {"14", "Eksik bilgi girişi.Yeni User oluşturulamadı"},
    {"15", "Eklenmeye çalışılan User mevcut"},
    {"16", "User başarıyla eklendi"},
};

QString xml(const QString &text)
{
    return soap::escapeXmlText(text);
}

QString kullaniciAdi(const QString &user, const QString &company)
{
    // User and company share one element, joined by a hyphen: "ali" and "X1" give
    // <UserName>ali-X1</UserName>.
    return QStringLiteral("<UserName>") + xml(user) + QLatin1Char('-') + xml(company) + QStringLiteral("</UserName>");
}

// The password arrives ready for insertion, so the caller decides between the escaped value and a
// mask; the other values are escaped here.
QString doldur(const QString &sablon, const SablonDegerleri &d, const QString &sifre)
{
    static const QRegularExpression yerTutucu(QStringLiteral("\\[(UNAME|PWD|KONU|MESAJ|TELNO)\\]"));
    QString out;
    qsizetype from = 0;
    // The search runs over the template, not over the growing output, so inserted text is not
    // searched again. For "A[TELNO]B" the match spans 1 to 8: "A" is copied, the number added,
    // `from` becomes 8, and "B" follows after the loop.
    for (auto it = yerTutucu.globalMatch(sablon); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(sablon).mid(from, m.capturedStart() - from);
        const QStringView ad = m.capturedView(1);
        // The last branch stands for TELNO without testing it. A name added to the pattern needs
        // its own branch, or it would be filled with the number.
        out += ad == u"UNAME" ? xml(d.kullanici)
               : ad == u"PWD" ? sifre
               : ad == u"KONU" ? xml(d.konu)
               : ad == u"MESAJ" ? xml(d.mesaj)
                                : xml(d.numara);
        from = m.capturedEnd();
    }
    out += QStringView(sablon).mid(from);
    return out;
}

} // namespace

SmsCevabi MobilusCevabi(const QString &reply)
{
    for (const auto &kod : kMobilusKodlari)
        if (reply == QLatin1String(kod[0]))
            return {{}, QString::fromUtf8(kod[1])};
    static const QRegularExpression ikiRakam(QStringLiteral("^[0-9]{2}$"));
    // Runs after the table search, so "42" ends here as an unknown code while "01" already has its
    // message.
    if (ikiRakam.match(reply).hasMatch())
        return {{}, QStringLiteral("Bilinmeyen cevap kodu: ") + reply};
    return {reply, {}};
}

QString MobilusGonderimGovdesi(const QString &user, const QString &company, const QString &password,
                               const QString &message, const QString &number)
{
    // Originator and SDate are sent as empty elements. Action is 0 for a message, where the credit
    // request sends 4.
    return QStringLiteral("<MainmsgBody>") + kullaniciAdi(user, company) + QStringLiteral("<PassWord>") + xml(password) +
           QStringLiteral("</PassWord><Action>0</Action><Mesgbody>") + xml(message) + QStringLiteral("</Mesgbody><Numbers>") +
           xml(number) + QStringLiteral("</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>");
}

QString MobilusKrediGovdesi(const QString &user, const QString &company, const QString &password)
{
    return QStringLiteral("<MainReportRoot>") + kullaniciAdi(user, company) + QStringLiteral("<PassWord>") + xml(password) +
           QStringLiteral("</PassWord><Action>4</Action></MainReportRoot>");
}

std::optional<KrediBilgisi> MobilusKrediCevabi(const QString &reply)
{
    // split() gives at least one piece even for an empty reply, so takeFirst() has something to
    // take. "150\nAAA\nBBB\n" splits into "150", "AAA", "BBB" and an empty piece, which leaves
    // credit 150 and two originators.
    QStringList parcalar = reply.split(QLatin1Char('\n'));
    KrediBilgisi bilgi;
    bilgi.kredi = parcalar.takeFirst();
    // The last piece is what follows the last line feed: empty when the report ends with one.
    if (!parcalar.isEmpty() && parcalar.last().isEmpty())
        parcalar.removeLast();
    bilgi.originatorler = parcalar;
    // "150" and "150\n" both end here, since neither leaves a piece after the credit.
    if (bilgi.originatorler.isEmpty())
        return std::nullopt;
    return bilgi;
}

QString SablonuDoldur(const QString &sablon, const SablonDegerleri &degerler)
{
    return doldur(sablon, degerler, xml(degerler.sifre));
}

QString SablonuMaskeliDoldur(const QString &sablon, const SablonDegerleri &degerler)
{
    // The mask has a fixed length, so the log does not show how long the password is.
    return doldur(sablon, degerler, QStringLiteral("****"));
}

bool XmlBelgesiMi(const QString &reply)
{
    // atEnd() also turns true on an error, so the loop ends on broken input. A document cut off
    // halfway has had its start element but also has an error, and an empty reply has no element;
    // both give false.
    QXmlStreamReader reader(reply);
    bool element = false;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    return element && !reader.hasError();
}

SmsCevabi TTMesajCevabi(const QString &reply)
{
    // The refusal keeps its "WP:" prefix in the text. The test is case-sensitive and looks at the
    // start only.
    if (reply.startsWith(QLatin1String("WP:")))
        return {{}, reply};
    // remove() changes the string it is called on, hence the copy. "*OK*123" becomes "123".
    return {QString(reply).remove(QStringLiteral("*OK*")), {}};
}

QString SmsPaketLogAdi(const QDateTime &start)
{
    const qint64 gun = QDate(1899, 12, 30).daysTo(start.date());
    // A day has 86,400,000 ms, so one thousandth is 86,400 ms. Noon on 1 January 2024 is day 45292
    // plus 43,200,000 / 86,400 = 500, giving "SMS45292500.Txt". The division drops the rest, so
    // starts within the same 86.4 seconds share a name.
    const qint64 binde = gun * 1000 + start.time().msecsSinceStartOfDay() / 86400;
    return QStringLiteral("SMS") + QString::number(binde) + QStringLiteral(".Txt");
}

QString SmsGunlukLogAdi(const QDate &day)
{
    // 5 March 2024 gives "Sms_05.03.24.log".
    return QStringLiteral("Sms_") + day.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(".log");
}

QString RetSatiri(const QString &number, const QString &refusal)
{
    return number + QStringLiteral(" HATA: ") + refusal;
}
