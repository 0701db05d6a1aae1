/*
 * Builds a small fixed-size menu whose five main buttons each close it with their own result code,
 * which the opener acts on. The two FTP buttons leave it open and transfer the design file only
 * after their password prompt has been passed. Both the file path and the tooltip come from the
 * shared AktifRaporAdi, read when needed, so it must be set before the form is shown.
 */
#include "dialogs/TFRSor.h"

#include "formml/ModalCalistir.h"
#include "opener/SifreSor.h"
#include "sdm/FtpAktarimi.h"
#include "sdm/Messages.h"
#include "sdm/RaporBaglami.h"
#include "sdm/RaporErisimKodu.h"

#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The name is appended as it stands, with no extension added: "A.fr3" gives "FR3/A.fr3".
QString tasarimDosyasi()
{
    return QStringLiteral("FR3/") + AktifRaporAdi;
}

} // namespace

TFRSor::TFRSor(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NoShowInWındowList = true;
    setFixedSize(230, 226);

    // Each row holds the address of a member pointer, so the loop can fill the members. The row
    // order is the order on screen, with tops at 8, 50, 92, 134 and 176; the last button ends at
    // 212, inside the height of 226.
    const struct {
        QPushButton **button;
        const char *name;
        const char *caption;
        int result;
    } buttons[] = {{&btnEkran, "btnEkran", "&Ekranda Göster", mrEkran},
                   {&SBYazdir, "SBYazdir", "&Yazdır", mrYazdir},
                   {&SBMail, "SBMail", "E-&Mail", mrMail},
                   {&BtnDizayn, "BtnDizayn", "&Dizayn", mrDizayn},
                   {&BtnVazgec, "BtnVazgec", "&Vazgeç", mrVazgec}};
    int top = 8;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(8, top, 180, 36);
        button->setAutoDefault(false);
        // The code is copied because the table dies with the constructor while the lambda lives
        // on; capturing the row by reference would dangle.
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        *b.button = button;
        top += 42;
    }
    btnEkran->setDefault(true);
    IptalDugmesi = BtnVazgec;

    btnftpguncelle = new QToolButton(this);
    btnftpguncelle->setObjectName(QStringLiteral("btnftpguncelle"));
    btnftpguncelle->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnftpguncelle->setToolTip(QStringLiteral("FTP den Güncelle"));
    btnftpguncelle->setGeometry(194, 8, 28, 28);
    btnUpload = new QPushButton(QStringLiteral("&Upload"), this);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnUpload->setToolTip(QStringLiteral("FTP den Güncelle"));
    btnUpload->setAutoDefault(false);
    // With the height fixed at 226 above, this puts the top at 246, below the visible area. The
    // button is not hidden, because a hidden one would lose its Alt+U shortcut.
    btnUpload->setGeometry(8, height() + 20, 180, 30);

    connect(btnftpguncelle, &QToolButton::clicked, this, &TFRSor::btnftpguncelleClick);
    connect(btnUpload, &QPushButton::clicked, this, &TFRSor::btnUploadClick);
}

void TFRSor::FormShow()
{
    TFormML::FormShow();
    EkranOrtasinaAl(this);
    // Set at each show and not in the constructor, so the tooltip follows the report that is
    // current now.
    BtnDizayn->setToolTip(AktifRaporAdi);
    btnEkran->setFocus();
}

void TFRSor::btnftpguncelleClick()
{
    if (SistemSifresiSor())
        FTPdenDosyalariIndir(tasarimDosyasi(), QString());
}

void TFRSor::btnUploadClick()
{
    QString code;
    // The order matters: the prompt fills `code` before it is checked, and a cancelled prompt
    // skips the check. A wrong code ends here without a message, and nothing is sent.
    if (!GizliGirdiSor(this, QStringLiteral("Vesno"), MetniCevir(QStringLiteral("ftp upload şifresi")), code) ||
        !RaporErisimKoduDogru(code))
        return;
    FTPyeDosyalariYukle(tasarimDosyasi(), QString());
}
