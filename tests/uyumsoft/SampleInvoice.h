#pragma once

#include "soap/SoapObject.h"

#include <QString>

#include <memory>

// A realistic invoice of the UBL model as a caller builds one: supplier and customer parties
// (the customer with an agent party), notes, VAT and withholding totals, an XML signature in
// an extension, and `lines` invoice lines, each with notes, a quantity, an allowance, tax
// subtotals, a withholding total, an item and a price; the first line has a sub-line.
// `type` is InvoiceType or UyumInv.
std::unique_ptr<soap::SoapObject> sampleInvoice(int lines, const QString &type = QStringLiteral("UyumInv"));

// Sets a basic element of an aggregate (or an item of a repeated one): its text and attributes.
soap::SoapObject &basic(soap::SoapObject &owner, const QString &member, const QString &text,
                        std::initializer_list<std::pair<const char *, QString>> attributes = {});
soap::SoapObject &addBasic(soap::SoapObject &owner, const QString &member, const QString &text,
                           std::initializer_list<std::pair<const char *, QString>> attributes = {});
