#pragma once

#include "output/MetinCihazi.h"

#include <QFont>
#include <QPainter>

class QPrinter;

// The text device on a page printer (or a PDF file printer): lines drawn top-down from the
// page's printable area, a new page begun by itself when the next line does not fit.
class YaziciMetinCihazi : public MetinCihazi {
public:
    explicit YaziciMetinCihazi(QPrinter &printer);

    bool isBaslat(QString *error) override;
    void isBitir() override;
    void satirYaz(const QString &line) override;
    void sayfaBitir() override;
    void fontAdiVer(const QString &name) override;
    void fontBoyutuVer(int points) override;
    void kalinVer(bool bold) override;
    bool kalin() const override { return m_font.bold(); }
    void sabitAralikVer(bool fixed) override;
    bool yatay() const override;
    void yatayVer(bool landscape) override;
    int sigacakSatir() const override;

private:
    void fontUygula();
    void yeniSayfa();

    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_y = 0;
    bool m_sayfaBekliyor = false;  // a page was ended; the next line starts a new one
};
