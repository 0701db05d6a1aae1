/*
 * Builds a complete sample invoice as a tree of SoapObject values for tests, with a signature
 * block, two parties, taxes, totals and as many lines as asked for. sampleInvoice creates the root
 * and fills it from the top down; the helpers each add one repeated structure to the object they
 * are given. Elements with text go through basic, which sets a single member, or addBasic, which
 * appends to a list. The line amounts are constants, and the invoice totals are the same constants
 * times the number of lines, so both must be changed together.
 */
#include "SampleInvoice.h"

#include "uyumsoft/WSDLUyumSoft.h"

#include "soap/SoapSchema.h"

using namespace soap;

namespace {

// Sets the content of an element and then its attributes, which are plain text members of the same
// object. The element's type must have a member called Text, because its kind is looked up here
// without a check.
void fill(SoapObject &element, const QString &text, std::initializer_list<std::pair<const char *, QString>> attributes)
{
    // Boolean elements such as CopyIndicator need a real boolean. Only the exact text "true" gives
    // true; anything else becomes false.
    if (element.type().member(QStringLiteral("Text"))->type->valueKind() == ValueKind::Boolean)
        element.setBoolean("Text", text == QLatin1String("true"));
    else
        element.setText("Text", text);
    for (const auto &[name, value] : attributes)
        element.setText(QString::fromLatin1(name), value);
}

// Money elements go through here so that they carry the currency TRY, the same as
// DocumentCurrencyCode.
SoapObject &amount(SoapObject &owner, const QString &member, const QString &value)
{
    return basic(owner, member, value, {{"currencyID", "TRY"}});
}

void address(SoapObject &owner, const QString &member, const QString &street, const QString &district, const QString &city,
             const QString &postalZone)
{
    SoapObject &a = owner.create(member);
    basic(a, "StreetName", street);
    basic(a, "BuildingNumber", "12");
    basic(a, "CitySubdivisionName", district);
    basic(a, "CityName", city);
    basic(a, "PostalZone", postalZone);
    basic(a.create("Country"), "Name_", "Türkiye");
}

// Appends and does not replace, so one party can have several numbers: the supplier gets a VKN and
// then a MERSISNO.
void identification(SoapObject &party, const QString &scheme, const QString &number)
{
    basic(party.appendObject("PartyIdentification"), "ID", number, {{"schemeID", scheme}});
}

void taxScheme(SoapObject &category, const QString &name, const QString &code)
{
    SoapObject &scheme = category.create("TaxScheme");
    basic(scheme, "Name_", name);
    basic(scheme, "TaxTypeCode", code);
}

// Appends one tax entry. Nothing is calculated here: taxable, tax and percent are written as
// given, and the caller has to keep them in step with the TaxAmount of the same total.
void subtotal(SoapObject &total, const QString &taxable, const QString &tax, const QString &percent, const QString &scheme,
              const QString &code)
{
    SoapObject &sub = total.appendObject("TaxSubtotal");
    amount(sub, "TaxableAmount", taxable);
    amount(sub, "TaxAmount", tax);
    basic(sub, "Percent", percent);
    taxScheme(sub.create("TaxCategory"), scheme, code);
}

// Fills the signature block with fixed values. Nothing is signed or hashed, so changing the
// invoice does not change the digest or the signature value.
void signature(SoapObject &invoice)
{
    SoapObject &content = invoice.appendObject("UBLExtensions").create("ExtensionContent");
    SoapObject &signature = content.create("Signature");
    // The ExternalReference in sampleInvoice points to this Id with a leading #, so the two texts
    // must change together.
    signature.setText("Id", "Signature_GIB2024000000001");
    SoapObject &info = signature.create("SignedInfo");
    info.setText("CanonicalizationMethod", "");
    info.create("SignatureMethod").setText("Algorithm", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    SoapObject &reference = info.appendObject("Reference");
    reference.setText("URI", "");
    // Transforms and KeyInfo take ready-made XML as text. Such a fragment has to declare its own
    // namespaces, including the ds prefix used inside the XPath expression.
    reference.append("Transforms", SoapValue(QStringLiteral("<XPath xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:ds=\""
                                                            "http://www.w3.org/2000/09/xmldsig#\">"
                                                            "not(ancestor-or-self::ds:Signature)</XPath>")));
    reference.setText("DigestMethod", "");
    reference.setBytes("DigestValue", QByteArray::fromHex("3a7bd3e2360a3d29eea436fcfb7e44c735d117c42d1c1835420b6b9942dd4f1b"));
    signature.create("SignatureValue").setBytes("Text", QByteArray::fromHex("0102fdfe"));
    signature.setText("KeyInfo", "<X509Data xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509SubjectName>CN=Demo Otelcilik"
                                 "</X509SubjectName><X509Certificate>MIIBszCCAVmgAwIBAgIU</X509Certificate></X509Data>");
}

// Adds one invoice line for a two-night stay. All lines have the same amounts, which sampleInvoice
// relies on when it multiplies them up; only the ID, the room in the note and the seller's item
// code follow the number.
void line(SoapObject &owner, const QString &member, int number, bool withSubLine)
{
    SoapObject &l = owner.appendObject(member);
    basic(l, "ID", QString::number(number));
    addBasic(l, "Note", QStringLiteral("Oda %1, 2 gece").arg(100 + number % 400));
    // The ampersand and angle brackets are there as plain text, so they must be escaped when the
    // invoice is written as XML.
    addBasic(l, "Note", "Konaklama & kahvaltı <dahil>");
    basic(l, "InvoicedQuantity", "2", {{"unitCode", "DAY"}});
    // Two nights at the PriceAmount of 1200.00 make 2400.00. The discount of 100.00 is 2400.00
    // times 0.0416666667, rounded, and leaves the 2300.00 on which the taxes below are based.
    amount(l, "LineExtensionAmount", "2400.00");
    SoapObject &discount = l.appendObject("AllowanceCharge");
    basic(discount, "ChargeIndicator", "false");
    basic(discount, "MultiplierFactorNumeric", "0.0416666667");
    amount(discount, "Amount", "100.00");
    amount(discount, "BaseAmount", "2400.00");
    SoapObject &tax = l.create("TaxTotal");
    // The sum of the two entries below: 184.00 + 32.00.
    amount(tax, "TaxAmount", "216.00");
    subtotal(tax, "2300.00", "184.00", "8", "KDV", "0015");
    subtotal(tax, "2300.00", "32.00", "2", "KONAKLAMA VERGİSİ", "0059");
    SoapObject &withholding = l.appendObject("WithholdingTaxTotal");
    // Half of the 184.00 VAT is withheld, so the taxable amount of this entry is that tax and not
    // the price.
    amount(withholding, "TaxAmount", "92.00");
    subtotal(withholding, "184.00", "92.00", "50", "KDV TEVKİFAT", "615");
    SoapObject &item = l.create("Item");
    basic(item, "Description", "Deluxe oda, deniz manzaralı");
    basic(item, "Name_", "Konaklama");
    basic(item.create("SellersItemIdentification"), "ID", QStringLiteral("KNK-%1").arg(number, 4, 10, QLatin1Char('0')));
    basic(item.appendObject("CommodityClassification"), "ItemClassificationCode", "63.11", {{"listID", "NACE"}});
    amount(l.create("Price"), "PriceAmount", "1200.00");
    // The nested line costs 0, so it leaves the totals alone. It shows up on the first line only,
    // which gives a test both forms in one invoice.
    if (withSubLine) {
        SoapObject &sub = l.appendObject("SubInvoiceLine");
        basic(sub, "ID", "1");
        basic(sub, "InvoicedQuantity", "2", {{"unitCode", "C62"}});
        amount(sub, "LineExtensionAmount", "0");
        basic(sub.create("Item"), "Name_", "Açık büfe kahvaltı");
    }
}

}  // namespace

// Sets a member that occurs once and returns the new element, so the caller can go on filling it.
// The helpers above already call this function and leave out the attributes, so the header must
// declare it with a default for them.
SoapObject &basic(SoapObject &owner, const QString &member, const QString &text,
                  std::initializer_list<std::pair<const char *, QString>> attributes)
{
    SoapObject &element = owner.create(member);
    fill(element, text, attributes);
    return element;
}

// The list form of basic: a second call with the same member, such as Note, adds another element
// after the first.
SoapObject &addBasic(SoapObject &owner, const QString &member, const QString &text,
                     std::initializer_list<std::pair<const char *, QString>> attributes)
{
    SoapObject &element = owner.appendObject(member);
    fill(element, text, attributes);
    return element;
}

// The type is looked up by name in the e-invoice schema and must have the members set below. With
// lines at 0 there are no invoice lines and the multiplied amounts become 0.00. The amounts are
// computed in int, so 2516 * lines sets the upper limit at 853530 lines.
std::unique_ptr<SoapObject> sampleInvoice(int lines, const QString &type)
{
    auto invoice = einvoice::WSDLUyumSoft().create(type);
    SoapObject &i = *invoice;
    signature(i);
    basic(i, "UBLVersionID", "2.1");
    basic(i, "CustomizationID", "TR1.2");
    basic(i, "ProfileID", "TICARIFATURA");
    basic(i, "ID", "GIB2024000000001");
    basic(i, "CopyIndicator", "false");
    basic(i, "UUID", "f47ac10b-58cc-4372-a567-0e02b2c3d479");
    basic(i, "IssueDate", "2024-05-02");
    basic(i, "IssueTime", "10:30:00");
    basic(i, "InvoiceTypeCode", "TEVKIFAT");
    addBasic(i, "Note", "Yalnız dört bin yedi yüz seksen dört TL'dir.");
    addBasic(i, "Note", "Giriş: 30.04.2024, Çıkış: 02.05.2024");
    basic(i, "DocumentCurrencyCode", "TRY", {{"listAgencyName", "United Nations Economic Commission for Europe"}});
    basic(i, "LineCountNumeric", QString::number(lines));

    SoapObject &signatory = i.appendObject("Signature");
    basic(signatory, "ID", "1234567890", {{"schemeID", "VKN_TCKN"}});
    identification(signatory.create("SignatoryParty"), "VKN", "1234567890");
    basic(signatory.create("DigitalSignatureAttachment").create("ExternalReference"), "URI", "#Signature_GIB2024000000001");

    SoapObject &supplier = i.create("AccountingSupplierParty").create("Party");
    basic(supplier, "WebsiteURI", "https://demo-otel.example.com/");
    identification(supplier, "VKN", "1234567890");
    identification(supplier, "MERSISNO", "0123456789000015");
    basic(supplier.create("PartyName"), "Name_", "Demo Otelcilik A.Ş.");
    address(supplier, "PostalAddress", "İstiklal Caddesi", "Beyoğlu", "İstanbul", "34433");
    // Written out without taxScheme, which would also add a TaxTypeCode.
    basic(supplier.create("PartyTaxScheme").create("TaxScheme"), "Name_", "Beyoğlu");
    SoapObject &contact = supplier.create("Contact");
    basic(contact, "Telephone", "+90 212 555 01 02");
    basic(contact, "ElectronicMail", "muhasebe@demo-otel.example.com");

    SoapObject &customer = i.create("AccountingCustomerParty").create("Party");
    identification(customer, "TCKN", "10000000146");
    address(customer, "PostalAddress", "Atatürk Bulvarı", "Çankaya", "Ankara", "06690");
    SoapObject &person = customer.create("Person");
    basic(person, "FirstName", "Ayşe");
    basic(person, "FamilyName", "Yılmaz");
    SoapObject &agent = customer.create("AgentParty");
    identification(agent, "VKN", "9876543210");
    basic(agent.create("PartyName"), "Name_", "Örnek Seyahat Acentesi Ltd. Şti.");

    // Invoice totals repeat the amounts of one line times lines: 216, 2300, 184 and 32 here, then
    // 92 for the withholding. For two lines the tax is 432.00, made up of 368.00 and 64.00.
    SoapObject &tax = i.appendObject("TaxTotal");
    amount(tax, "TaxAmount", QString::number(216 * lines) + QStringLiteral(".00"));
    subtotal(tax, QString::number(2300 * lines) + QStringLiteral(".00"), QString::number(184 * lines) + QStringLiteral(".00"),
             "8", "KDV", "0015");
    subtotal(tax, QString::number(2300 * lines) + QStringLiteral(".00"), QString::number(32 * lines) + QStringLiteral(".00"),
             "2", "KONAKLAMA VERGİSİ", "0059");
    SoapObject &withholding = i.appendObject("WithholdingTaxTotal");
    amount(withholding, "TaxAmount", QString::number(92 * lines) + QStringLiteral(".00"));
    subtotal(withholding, QString::number(184 * lines) + QStringLiteral(".00"), QString::number(92 * lines) + QStringLiteral(".00"),
             "50", "KDV TEVKİFAT", "615");

    // The figures follow from each other per line: 2400 - 100 = 2300, plus 216 tax = 2516, less 92
    // withheld = 2424 to pay. For two lines that is 4800, 4600, 5032 and 4848.
    SoapObject &totals = i.create("LegalMonetaryTotal");
    amount(totals, "LineExtensionAmount", QString::number(2400 * lines) + QStringLiteral(".00"));
    amount(totals, "TaxExclusiveAmount", QString::number(2300 * lines) + QStringLiteral(".00"));
    amount(totals, "TaxInclusiveAmount", QString::number(2516 * lines) + QStringLiteral(".00"));
    amount(totals, "AllowanceTotalAmount", QString::number(100 * lines) + QStringLiteral(".00"));
    amount(totals, "PayableAmount", QString::number(2424 * lines) + QStringLiteral(".00"));

    for (int n = 1; n <= lines; ++n)
        line(i, "InvoiceLine", n, n == 1);
    return invoice;
}
