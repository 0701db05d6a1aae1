#pragma once

#include <QComboBox>
#include <QStringList>

#include <memory>

// Where the printer box takes its printers from: the system's printers, or a fixed list in tests.
class YaziciKaynagi {
public:
    virtual ~YaziciKaynagi() = default;
    virtual QStringList yazicilar() const = 0;
    virtual QString varsayilanYazici() const = 0;  // empty when there is none
};

// The printers the print system knows (QPrinterInfo).
class SistemYaziciKaynagi : public YaziciKaynagi {
public:
    QStringList yazicilar() const override;
    QString varsayilanYazici() const override;
};

// A drop-down list of the installed printers with the default printer selected (the first
// printer when the default is not listed, none when there are no printers). The print
// system's internal entry "Rendering Subsystem" is left out. The list is filled only once
// the box has a parent window, and again whenever its source changes.
class TPrnComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TPrnComboBox(QWidget *parent = nullptr);

    void setKaynak(std::shared_ptr<YaziciKaynagi> kaynak);
    // Fills the list from the source again (nothing happens without a parent).
    void Yenile();
    QString GetDefaultPrinter() const;

    // The source new boxes start with; by default the system's printers.
    static void varsayilanKaynakAyarla(std::shared_ptr<YaziciKaynagi> kaynak);

protected:
    bool event(QEvent *e) override;

private:
    std::shared_ptr<YaziciKaynagi> m_kaynak;
};
