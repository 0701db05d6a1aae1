#pragma once

#include "grid/GridPageSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "Sayfa Ayarları": the paper (A4, A5, Letter or a size of its own), orientation, margins,
// fitting and shading, the report title with its font and the page's header and footer
// texts, with the macros they may hold.
class GridPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridPageSetupDialog(const GridPageSettings &settings, QWidget *parent = nullptr);

    GridPageSettings settings() const;

private:
    void updateCustomSize();
    void chooseTitleFont();

    GridPageSettings m_settings;
    QComboBox *m_paper;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    std::array<QDoubleSpinBox *, 4> m_margins;
    QDoubleSpinBox *m_headerMargin;
    QDoubleSpinBox *m_footerMargin;
    QCheckBox *m_fit;
    QCheckBox *m_shading;
    QLineEdit *m_title;
    QLabel *m_titleFontName;
    std::array<QLineEdit *, 3> m_header;
    std::array<QLineEdit *, 3> m_footer;
};
