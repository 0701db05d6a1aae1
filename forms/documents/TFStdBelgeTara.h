#pragma once

#include <QDialog>

#include <atomic>
#include <memory>

class ImageView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;
class ScannerSource;

// "Belge Tara": scans a paper document into the folder of the documents window FStdBelge.
// The scanners and cameras of the scanner source are listed in CB_TARAYICISec; "Tara"
// scans a page from the chosen one (at 100 dpi unless "Ayar" set another resolution for
// it) off the user-interface thread, with progress and "İptal", crops it to its content
// and proposes the name "Form" + (100000 + the next number of the counter "TarananForm");
// "Kaydet" saves it there as a JPEG file and writes "EKLE" into LOG once it is saved.
// One window for the program (FStdBelgeTara); closing it frees it.
class TFStdBelgeTara : public QDialog {
    Q_OBJECT
public:
    // Without a source, the window scans through SANE.
    explicit TFStdBelgeTara(std::unique_ptr<ScannerSource> source = {}, QWidget *parent = nullptr);
    ~TFStdBelgeTara() override;

    // Shows the program's one scanning window, creating it when there is none.
    static TFStdBelgeTara *Goster();

    QLabel *Label1;
    QComboBox *CB_TARAYICISec;
    QPushButton *BtnTara;
    QPushButton *BtnAyar;
    QTabWidget *PageControl1;
    ImageView *Hedef;
    QLabel *Label2;
    QLineEdit *EFormAdi;
    QPushButton *BtnKaydet;
    QPushButton *BtnKapat;
    QProgressBar *Ilerleme;
    QPushButton *BtnIptal;

    // Lists the devices of the source into CB_TARAYICISec (off the user-interface thread)
    // and selects the first.
    void KaynaklariListele();
    void BtnTaraClick();
    void BtnAyarClick();
    void BtnKaydetClick();
    void BtnIptalClick();

    // A listing or a scan is running.
    bool Calisiyor() const { return m_is != nullptr; }
    ScannerSource &Kaynak() { return *m_kaynak; }

signals:
    // A listing or a scan has ended and its result is shown.
    void islemBitti();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the device chosen in CB_TARAYICISec unless it is open (a device opened now scans
    // at 100 dpi) and gives its name; with none chosen, stops with the message.
    QString secilenKaynagiAc();
    void arkaPlandaCalistir(std::function<void()> work, std::function<void()> done);
    void mesgulGoster(bool busy);

    std::unique_ptr<ScannerSource> m_kaynak;
    QThread *m_is = nullptr;
    std::atomic<bool> m_iptal{false};
};
