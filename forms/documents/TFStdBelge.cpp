/*
 * Runs the documents window of one record. BelgeFormunuGoster finds or creates the form, hands it
 * the folder, mask, table and record, and has it redraw before it is shown. Adding and deleting go
 * through the base class helpers, and the LOG row is written only after the file operation
 * succeeded. The scan window uses this form too, for the target path and for its log row.
 */
#include "documents/TFStdBelge.h"

#include "documents/FileListView.h"
#include "documents/QrCodeImage.h"
#include "documents/TFStdBelgeTara.h"
#include "opener/FormAc.h"
#include "opener/PencereGoster.h"
#include "sdm/FileLogs.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/Utilities.h"

#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Side of the square QR label in pixels, and the limit for enlarging the code.
constexpr int kQrKenari = 160;

// Caption and pattern alternate, separated by "|". It is the default for the setting of permitted
// file types.
const QString &varsayilanBelgeTurleri()
{
    static const QString filter = QStringLiteral(
        "Word Belge|*.doc*|Excel Belge|*.xls*|Resim Belge|*.jpg|Resim Belge|*.png|Text Belge|*.txt|PDF|*.pdf");
    return filter;
}

} // namespace

TFStdBelge::TFStdBelge(QWidget *parent) : DocumentFolderDialog(parent)
{
    setObjectName(QStringLiteral("FStdBelge"));

    QrCode = new QLabel(Panel3);
    QrCode->setObjectName(QStringLiteral("QrCode"));
    QrCode->setFixedSize(kQrKenari, kQrKenari);
    QrCode->setAlignment(Qt::AlignCenter);
    // Position 0 puts the code at the top of the column, above rgtip.
    YanSutun->insertWidget(0, QrCode);

    BBEkle = new QPushButton(QStringLiteral("&Ekle"), Panel1);
    BBEkle->setObjectName(QStringLiteral("BBEkle"));
    BBSil = new QPushButton(QStringLiteral("&Sil"), Panel1);
    BBSil->setObjectName(QStringLiteral("BBSil"));
    BBTara = new QPushButton(QStringLiteral("&Tara"), Panel1);
    BBTara->setObjectName(QStringLiteral("BBTara"));
    for (QPushButton *b : {BBEkle, BBSil, BBTara}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        AltCubugaEkle(b);
    }
    connect(BBEkle, &QPushButton::clicked, this, [this] { BBEkleClick(); });
    connect(BBSil, &QPushButton::clicked, this, [this] { BBSilClick(); });
    connect(BBTara, &QPushButton::clicked, this, [this] { BBTaraClick(); });
}

void TFStdBelge::FormShow()
{
    TFSimple::FormShow();
    // Read so that both settings exist; the folder is the one the opener gave.
    ParamGetir(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
               QStringLiteral("0"));
    ParamGetir(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
               ProgramKlasoru() + QStringLiteral("BELGELER/"));
    KlasoruGoster();
}

// Reads HedefDizin and HdfFilterFileExt, so both must be set before the call. It can be called
// again for another record.
void TFStdBelge::KlasoruGoster()
{
    KlasoruHazirla();
    rgtip->setToolTip(HedefDizin);
    SLV->setMask(HdfFilterFileExt);
    m_qr = qrCodeImage(HedefDizin, 1);
    // A path that cannot be encoded clears the label, so the code of the previous folder does not
    // stay on screen.
    if (m_qr.isNull()) {
        QrCode->clear();
        return;
    }
    // Only whole factors keep all modules equally wide. A code of 33 modules is 41 pixels wide
    // with its quiet zone, 160 / 41 gives 3, and it is drawn 123 pixels wide. qMax keeps the
    // factor from becoming 0.
    const int scale = qMax(1, kQrKenari / m_qr.width());
    // FastTransformation repeats pixels without blending, which keeps the module edges sharp.
    QrCode->setPixmap(QPixmap::fromImage(m_qr.scaled(m_qr.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void TFStdBelge::BBEkleClick()
{
    const QString filter =
        ParamGetir(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"), varsayilanBelgeTurleri());
    // An empty setting leaves the filters and the suffix of FOD as they were.
    if (!filter.isEmpty()) {
        const QStringList filters = DosyaFiltresi(filter).split(QStringLiteral(";;"));
        FOD->setNameFilters(filters);
        // split returns at least one element, so first() is valid here.
        FOD->selectNameFilter(filters.first());
        // The record's mask takes precedence over the setting. "DOC12*" contains a wildcard and
        // therefore ends as no suffix; with no mask and the setting "pdf", the suffix is "pdf".
        const QString ext = HdfFilterFileExt.isEmpty()
                                ? ParamGetir(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"),
                                             QStringLiteral("*"))
                                : HdfFilterFileExt;
        // The dialog appends its default extension as it is; a mask is no extension.
        FOD->setDefaultSuffix(ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext);
    }
    TFSimple::BtnPostClick();
    const QString file = DosyaSec();
    if (file.isEmpty())
        return;
    QString target;
    // A failed copy leaves no LOG row.
    if (HedefeKopyala(file, &target))
        BelgeLogla(QStringLiteral("EKLE"), target);
}

void TFStdBelge::BBSilClick()
{
    // Runs once per item that is really gone, so declined or failed deletions are not logged.
    SecilenleriSil([this](const QString &path) { BelgeLogla(QStringLiteral("SIL"), path); });
}

// Uses the table and record set at the moment of the call, also when the scan window calls it.
void TFStdBelge::BelgeLogla(const QString &islem, const QString &path)
{
    LogTablosunaYaz(TableName, RecordID, islem, QStringLiteral("BELGE -> ") + path);
}

// The scan window gets no reference to this form; it looks it up by object name when saving.
void TFStdBelge::BBTaraClick()
{
    TFStdBelgeTara::Goster();
}

TFStdBelge *BelgeFormunuGoster(const QString &hedefDizin, const QString &dosyaMaskesi, const QString &tableName,
                               const QString &recordID)
{
    // The cast gives null when there is no such form or it has another type, and a new one is then
    // made.
    auto *form = qobject_cast<TFStdBelge *>(UygulamaFormuBul(QStringLiteral("FStdBelge")));
    if (!form) {
        form = new TFStdBelge;
        form->Hazirla();
    }
    // All four fields are replaced together, so a reused form keeps nothing of the previous
    // record's log target or mask.
    form->HedefDizin = hedefDizin;
    form->HdfFilterFileExt = dosyaMaskesi;
    form->TableName = tableName;
    form->RecordID = recordID;
    // Shown already, the form takes the new record's folder now; otherwise its show does.
    form->KlasoruGoster();
    PencereyiGoster(form);
    return form;
}
