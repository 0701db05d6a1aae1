/*
 * Fills a combo box from a replaceable printer source. Each box takes the shared source when it is
 * built and holds its own pointer to it, and Yenile rebuilds the list on construction, on a new
 * source and on a change of parent.
 */
#include "output/TPrnComboBox.h"

#include <QEvent>
#include <QPrinterInfo>

namespace {

// A function-local static, so the system source is created on first use.
std::shared_ptr<YaziciKaynagi> &ortakKaynak()
{
    static std::shared_ptr<YaziciKaynagi> source = std::make_shared<SistemYaziciKaynagi>();
    return source;
}

} // namespace

QStringList SistemYaziciKaynagi::yazicilar() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SistemYaziciKaynagi::varsayilanYazici() const
{
    return QPrinterInfo::defaultPrinterName();
}

TPrnComboBox::TPrnComboBox(QWidget *parent) : QComboBox(parent), m_kaynak(ortakKaynak())
{
    setEditable(false);
    Yenile();
}

void TPrnComboBox::varsayilanKaynakAyarla(std::shared_ptr<YaziciKaynagi> kaynak)
{
    // A null source brings the system's printers back. Boxes that already exist keep the source
    // they hold.
    ortakKaynak() = kaynak ? std::move(kaynak) : std::make_shared<SistemYaziciKaynagi>();
}

void TPrnComboBox::setKaynak(std::shared_ptr<YaziciKaynagi> kaynak)
{
    m_kaynak = std::move(kaynak);
    Yenile();
}

QString TPrnComboBox::GetDefaultPrinter() const
{
    return m_kaynak ? m_kaynak->varsayilanYazici() : QString();
}

void TPrnComboBox::Yenile()
{
    if (!parentWidget() || !m_kaynak)
        return;
    QStringList printers = m_kaynak->yazicilar();
    printers.removeAll(QStringLiteral("Rendering Subsystem"));
    clear();
    addItems(printers);
    if (printers.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    const qsizetype def = printers.indexOf(GetDefaultPrinter());
    setCurrentIndex(def >= 0 && !GetDefaultPrinter().isEmpty() ? int(def) : 0);
}

bool TPrnComboBox::event(QEvent *e)
{
    // The base class finishes the parent change first; Yenile then looks at the new parent.
    const bool handled = QComboBox::event(e);
    if (e->type() == QEvent::ParentChange)
        Yenile();
    return handled;
}
