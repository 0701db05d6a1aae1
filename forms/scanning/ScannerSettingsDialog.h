#pragma once

#include "scanning/ScannerSource.h"

#include <QDialog>
#include <QHash>
#include <QVariantMap>

class QWidget;

// "Tarayıcı Ayarları": the settings a device offers (mode, resolution, source, scan area),
// each with the device's own choices or range. values() gives what the user left there.
class ScannerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ScannerSettingsDialog(const QString &device, const QList<ScannerOption> &options, QWidget *parent = nullptr);

    // The value of every setting shown, by its name.
    QVariantMap values() const;
    // The editor of a setting (a combo box or a spin box), for tests.
    QWidget *editor(const QString &name) const { return m_editors.value(name); }

private:
    QList<ScannerOption> m_options;
    QHash<QString, QWidget *> m_editors;
};
