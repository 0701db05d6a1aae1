/*
 * Parses a compact member list into member declarations, one entry at a time. Each entry is taken
 * apart from its end, so the item name goes first, then the flags, and the name and type remain.
 */
#include "cybersoft/CyberSoftNotation.h"

#include "soap/SoapDeclRules.h"

#include <stdexcept>

namespace einvoice::cybersoft {

using namespace soap;

std::vector<MemberDecl> Members(const char *list)
{
    std::vector<MemberDecl> members;
    for (QString entry : Names(QString::fromUtf8(list))) {
        unsigned kind = Optional;
        QString ext;
        // The short form is spelled out before the other steps, which then read it like any entry:
        // "ettnler[]" becomes "ettnler:efaturaKullaniciListesi2*=vergiTcKimlikNoListesi".
        if (entry.endsWith(QLatin1String("[]")))
            entry = entry.chopped(2) + QStringLiteral(":efaturaKullaniciListesi2*=vergiTcKimlikNoListesi");
        if (const qsizetype eq = entry.indexOf(QLatin1Char('=')); eq >= 0) {
            ext = QStringLiteral("[ArrayItemName=\"%1\"]").arg(entry.mid(eq + 1));
            entry.truncate(eq);
        }
        // Flags may stand in either order; "!" clears the optional bit and "*" adds the repeated
        // one, so "arg1:int!" leaves the type "int" and no optional bit.
        for (; entry.endsWith(QLatin1Char('!')) || entry.endsWith(QLatin1Char('*')); entry.chop(1))
            kind = entry.endsWith(QLatin1Char('!')) ? kind & ~unsigned(Optional) : kind | Unbounded;
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? entry : entry.left(colon);
        const QString type = colon < 0 ? QStringLiteral("string") : entry.mid(colon + 1);
        if (name.isEmpty() || type.isEmpty())
            throw std::invalid_argument("a member entry without a name or a type: " + QString::fromUtf8(list).toStdString());
        members.emplace_back(name, type, kind, ext);
    }
    return members;
}

}  // namespace einvoice::cybersoft
