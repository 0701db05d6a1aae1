/*
 * Keeps one rule per section in a list that registration fills and lookup searches.
 */
#include "sdm/GizliAyarlar.h"

#include <QList>

namespace {

struct GizliAyar {
    QString section;
    std::function<bool(const QString &)> keyTest;
    AyarKoruyucu protect;
};

QList<GizliAyar> &kayitlar()
{
    static QList<GizliAyar> list;
    return list;
}

} // namespace

void GizliAyarTanimla(const QString &section, std::function<bool(const QString &)> keyTest, AyarKoruyucu protect)
{
    for (GizliAyar &a : kayitlar())
        if (a.section.compare(section, Qt::CaseInsensitive) == 0) {
            // Overwriting in place keeps the section to a single entry, so the old rule cannot be
            // found any more.
            a = {section, std::move(keyTest), std::move(protect)};
            return;
        }
    kayitlar().append({section, std::move(keyTest), std::move(protect)});
}

AyarKoruyucu GizliAyarKoruyucusu(const QString &section, const QString &key)
{
    // The key test is called without a check, so a section must be registered with a non-empty
    // one.
    for (const GizliAyar &a : kayitlar())
        if (a.section.compare(section, Qt::CaseInsensitive) == 0 && a.keyTest(key))
            return a.protect;
    // Callers must test the result before calling it, as an empty function throws.
    return {};
}

QString GizliAyarMaskesi()
{
    // The fixed length gives no hint of how long the secret is.
    return QStringLiteral("********");
}
