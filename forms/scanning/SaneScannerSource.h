#pragma once

#include "scanning/ScannerSource.h"

// Scanners and cameras through the SANE library: its devices (local and on the network,
// as its configuration names them), their options and their frames, assembled into an
// image (gray or colour, 1, 8 or 16 bits, one frame or three, a height known only at the
// end).
class SaneScannerSource : public ScannerSource {
public:
    SaneScannerSource();
    ~SaneScannerSource() override;
    SaneScannerSource(const SaneScannerSource &) = delete;
    SaneScannerSource &operator=(const SaneScannerSource &) = delete;

    QStringList devices(QString *error) override;
    bool open(const QString &device, QString *error) override;
    QString openDevice() const override { return m_device; }
    QList<ScannerOption> options() const override;
    bool setOption(const QString &name, const QVariant &value, QString *error) override;
    Result acquire(QImage *image, const std::function<void(int)> &progress, const std::atomic<bool> &cancel,
                   QString *error) override;

private:
    void close();
    int optionIndex(const QString &name) const;

    void *m_handle = nullptr;
    QString m_device;
    bool m_initialised = false;
};
