/*
 * Draws text lines on a QPrinter through one painter and tracks the next line's top in m_y.
 * isBaslat must succeed before satirYaz has any effect, and isBitir closes the job. Font setters
 * change m_font first and reach the painter only while it is active, so they may be called before
 * the job starts.
 */
#include "output/YaziciMetinCihazi.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>

// The printer is held by reference and must outlive this object.
YaziciMetinCihazi::YaziciMetinCihazi(QPrinter &printer) : m_printer(printer)
{
    m_font.setStyleHint(QFont::TypeWriter);
}

bool YaziciMetinCihazi::isBaslat(QString *error)
{
    if (!m_painter.begin(&m_printer)) {
        if (error)
            *error = QStringLiteral("Yazıcıya yazdırma başlatılamadı: %1").arg(m_printer.printerName());
        return false;
    }
    fontUygula();
    m_y = 0;
    m_sayfaBekliyor = false;
    return true;
}

void YaziciMetinCihazi::isBitir()
{
    if (m_painter.isActive())
        m_painter.end();
}

void YaziciMetinCihazi::yeniSayfa()
{
    m_printer.newPage();
    m_y = 0;
    m_sayfaBekliyor = false;
}

void YaziciMetinCihazi::satirYaz(const QString &line)
{
    if (!m_painter.isActive())
        return;
    if (m_sayfaBekliyor)
        yeniSayfa();
    const QFontMetrics fm = m_painter.fontMetrics();
    const int height = m_painter.viewport().height();
    // With height 1000 and spacing 300, lines start at 0, 300 and 600; the fourth would end at
    // 1200 and moves to a new page. The m_y > 0 test keeps a line taller than the page from
    // leaving a blank page before it.
    if (m_y > 0 && m_y + fm.lineSpacing() > height)
        yeniSayfa();
    // drawText takes the baseline, so the ascent is added to the line's top.
    m_painter.drawText(0, m_y + fm.ascent(), line);
    m_y += fm.lineSpacing();
}

void YaziciMetinCihazi::sayfaBitir()
{
    // Deferred so that ending the last page does not put out an empty sheet; repeated calls count
    // as one break.
    m_sayfaBekliyor = true;
}

void YaziciMetinCihazi::fontAdiVer(const QString &name)
{
    m_font.setFamily(name);
    fontUygula();
}

void YaziciMetinCihazi::fontBoyutuVer(int points)
{
    if (points > 0)
        m_font.setPointSize(points);
    fontUygula();
}

void YaziciMetinCihazi::kalinVer(bool bold)
{
    m_font.setBold(bold);
    fontUygula();
}

void YaziciMetinCihazi::sabitAralikVer(bool fixed)
{
    m_font.setFixedPitch(fixed);
    if (fixed)
        m_font.setStyleHint(QFont::TypeWriter);
    fontUygula();
}

bool YaziciMetinCihazi::yatay() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void YaziciMetinCihazi::yatayVer(bool landscape)
{
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int YaziciMetinCihazi::sigacakSatir() const
{
    const QFontMetrics fm(m_font, &m_printer);
    const int height = m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
    return fm.lineSpacing() > 0 ? height / fm.lineSpacing() : 0;
}

void YaziciMetinCihazi::fontUygula()
{
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}
