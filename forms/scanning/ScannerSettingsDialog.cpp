/*
 * Builds one form row for each setting that can be edited and reads the user's values back. The
 * constructor chooses a combo box for a setting with a list and a spin box for a number in a
 * range, and files the editor in m_editors under the setting's name. values() goes through the
 * dialog's own copy of the options and finds each editor by that name. The device is not touched
 * here.
 */
#include "scanning/ScannerSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString baslik(const ScannerOption &o)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("mode"), QStringLiteral("Tarama Modu")}, {QStringLiteral("resolution"), QStringLiteral("Çözünürlük")},
        {QStringLiteral("source"), QStringLiteral("Kaynak")},    {QStringLiteral("tl-x"), QStringLiteral("Alan Sol")},
        {QStringLiteral("tl-y"), QStringLiteral("Alan Üst")},    {QStringLiteral("br-x"), QStringLiteral("Alan Sağ")},
        {QStringLiteral("br-y"), QStringLiteral("Alan Alt")}};
    // A name missing from the table falls back to the device's own title. "resolution" with the
    // unit "dpi" becomes "Çözünürlük (dpi)".
    const QString text = names.value(o.name, o.title);
    return o.unit.isEmpty() ? text : text + QStringLiteral(" (") + o.unit + QLatin1Char(')');
}

bool tamSayi(double v)
{
    return std::floor(v) == v;
}

QString sayiMetni(double v)
{
    // 300 is shown as "300" and 215.9 as "215.90".
    return tamSayi(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2);
}

} // namespace

ScannerSettingsDialog::ScannerSettingsDialog(const QString &device, const QList<ScannerOption> &options,
                                             QWidget *parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("TarayiciAyarlari"));
    setWindowTitle(QStringLiteral("Tarayıcı Ayarları - ") + device);
    auto *form = new QFormLayout;
    for (const ScannerOption &o : options) {
        QWidget *editor = nullptr;
        if (!o.choices.isEmpty() || !o.values.isEmpty()) {
            auto *combo = new QComboBox(this);
            if (o.isText()) {
                combo->addItems(o.choices);
                // A text that is not among the choices changes nothing, and the first choice stays
                // selected.
                combo->setCurrentText(o.value.toString());
            } else {
                // The exact number travels as item data, because the label may be rounded to two
                // decimals; values() returns the data.
                for (double v : o.values)
                    combo->addItem(sayiMetni(v), v);
                // indexOf gives -1 when the current value is not in the list; the first entry is
                // selected then.
                combo->setCurrentIndex(qMax(0, o.values.indexOf(o.value.toDouble())));
            }
            editor = combo;
        } else if (!o.isText()) {
            auto *spin = new QDoubleSpinBox(this);
            // A step of 0 is a whole number as well but means any value, hence the test for at
            // least 1. Step 1 from 50 shows no decimals; step 0 or 0.5 shows one.
            const bool whole = tamSayi(o.step) && o.step >= 1 && tamSayi(o.minimum);
            spin->setDecimals(whole ? 0 : 1);
            // The range comes before the value: a new spin box ends at 99.99 and would clip a
            // resolution of 300.
            spin->setRange(o.minimum, o.maximum);
            if (o.step > 0)
                spin->setSingleStep(o.step);
            spin->setValue(o.value.toDouble());
            editor = spin;
        } else {
            // A text setting without choices gets no row and no editor, so values() leaves it out.
            continue;
        }
        editor->setObjectName(o.name);
        m_editors.insert(o.name, editor);
        form->addRow(baslik(o), editor);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    if (options.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Bu cihazın değiştirilebilir ayarı yok."), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QVariantMap ScannerSettingsDialog::values() const
{
    QVariantMap out;
    for (const ScannerOption &o : m_options) {
        // Null for a setting that got no editor; both casts then fail and its name stays out of
        // the result.
        QWidget *editor = m_editors.value(o.name);
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            out.insert(o.name, o.isText() ? QVariant(combo->currentText()) : combo->currentData());
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
            out.insert(o.name, spin->value());
    }
    return out;
}
