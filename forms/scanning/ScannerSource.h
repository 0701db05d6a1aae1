#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

// One setting of a scanner as the device describes it.
struct ScannerOption {
    QString name;            // the device's name for it: "mode", "resolution", "source", "tl-x", ...
    QString title;           // the device's own caption
    QString unit;            // "dpi", "mm" or empty
    QStringList choices;     // a list of texts to choose from (text settings)
    QList<double> values;    // a list of numbers to choose from
    double minimum = 0;      // a range of numbers, when `choices` and `values` are empty
    double maximum = 0;
    double step = 0;         // 0: any value in the range
    QVariant value;          // the current value: a text or a number

    bool isText() const { return value.typeId() == QMetaType::QString; }
};

// A source of scanned pages: the scanners and cameras a scanning library offers. The form
// never talks to the library itself, only through this.
class ScannerSource {
public:
    enum class Result { Image, Cancelled, Failed };

    virtual ~ScannerSource() = default;

    // The names of the devices. May take seconds (network devices are searched): called
    // off the user-interface thread, never while another call runs.
    virtual QStringList devices(QString *error) = 0;
    // Opens the device for the calls below, closing the one open before.
    virtual bool open(const QString &device, QString *error) = 0;
    // The open device's name; empty when none is open.
    virtual QString openDevice() const = 0;
    // The settings a user changes: scan mode, resolution, source and the scan area, those
    // of them that the device has and lets be set.
    virtual QList<ScannerOption> options() const = 0;
    // Sets any setting of the open device by its name; a number is taken to the nearest
    // value the device allows.
    virtual bool setOption(const QString &name, const QVariant &value, QString *error) = 0;
    // Scans one page from the open device. Runs off the user-interface thread: `progress`
    // hears the percentage read (0..100) on that thread; once `cancel` is set the scan is
    // stopped and Cancelled returned.
    virtual Result acquire(QImage *image, const std::function<void(int)> &progress, const std::atomic<bool> &cancel,
                           QString *error) = 0;
};
