#pragma once

#include <QList>
#include <QString>

// A printer seen as a text device: each written line moves one line down, the page ends
// when asked to or when it is full, and the font can change between lines.
class MetinCihazi {
public:
    virtual ~MetinCihazi() = default;

    // Starts the job; false with the reason in `error`.
    virtual bool isBaslat(QString *error) = 0;
    virtual void isBitir() = 0;

    virtual void satirYaz(const QString &line) = 0;
    virtual void sayfaBitir() = 0;

    virtual void fontAdiVer(const QString &name) = 0;
    virtual void fontBoyutuVer(int points) = 0;
    virtual void kalinVer(bool bold) = 0;
    virtual bool kalin() const = 0;
    virtual void sabitAralikVer(bool fixed) = 0;

    virtual bool yatay() const = 0;
    virtual void yatayVer(bool landscape) = 0;
    // Lines of the current font that fit on one page.
    virtual int sigacakSatir() const = 0;
};

// Keeps what was written, for tests: every line with its style, and the page ends.
class KayitMetinCihazi : public MetinCihazi {
public:
    struct Kayit {
        QString metin;
        bool kalin = false;
        int boyut = 0;
        bool sayfaSonu = false;  // a page end, not a line
    };

    bool isBaslat(QString *) override;
    void isBitir() override { bitti = true; }
    void satirYaz(const QString &line) override;
    void sayfaBitir() override;
    void fontAdiVer(const QString &name) override { fontAdi = name; }
    void fontBoyutuVer(int points) override { boyut = points; }
    void kalinVer(bool bold) override { m_kalin = bold; }
    bool kalin() const override { return m_kalin; }
    void sabitAralikVer(bool fixed) override { sabitAralik = fixed; }
    bool yatay() const override { return m_yatay; }
    void yatayVer(bool landscape) override { m_yatay = landscape; }
    int sigacakSatir() const override { return 0; }

    // The written lines only, in order.
    QStringList satirlar() const;
    // Index in kayitlar of each page end.
    QList<int> sayfaSonlari() const;

    QList<Kayit> kayitlar;
    QString fontAdi;
    int boyut = 0;
    bool sabitAralik = false;
    bool basladi = false;
    bool bitti = false;

private:
    bool m_kalin = false;
    bool m_yatay = false;
};
