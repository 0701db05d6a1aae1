/*
 * Shows the contents of one folder and gives descendants the steps for working with it: prepare
 * the folder, pick a file, copy it in, delete the selection and add buttons. HedefDizin ties these
 * together, as both the view and the copy targets come from it, so it has to be set before
 * KlasoruHazirla or HedefYolu is called. Failed copies and deletions are shown as messages and the
 * dialog carries on. The view does not refresh itself after either; the methods here leave that to
 * their callers.
 */
#include "documents/DocumentFolderDialog.h"

#include "documents/FileListView.h"
#include "formml/ModalCalistir.h"
#include "sdm/Messages.h"
#include "sdm/Utilities.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

// Deletes a file, or a folder when it is empty. False with the system's reason otherwise.
bool ogeyiSil(const QString &path, QString *reason)
{
    // isDir() follows links, so a link to a folder needs the second test. It then goes to
    // QFile::remove, which deletes the link and leaves the folder behind it alone; rmdir would
    // fail on it.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        // rmdir refuses a folder that still has contents, so nothing is deleted recursively. errno
        // must be read straight after it, before another call can change it.
        if (::rmdir(QFile::encodeName(path).constData()) == 0)
            return true;
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QFile file(path);
    if (file.remove())
        return true;
    *reason = file.errorString();
    return false;
}

} // namespace

DocumentFolderDialog::DocumentFolderDialog(QWidget *parent) : TFSimple(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("İlgili Dökümanlar"));
    BtnPost->hide();
    BtnVazgec->setText(QStringLiteral("&Kapat"));

    SLV = new FileListView(Panel3);
    SLV->setObjectName(QStringLiteral("SLV"));

    rgtip = new QGroupBox(Panel3);
    rgtip->setObjectName(QStringLiteral("rgtip"));
    m_gorunumler = new QButtonGroup(rgtip);
    auto *choices = new QVBoxLayout(rgtip);
    const char *names[] = {"Resim", "Liste", "Detay"};
    // The button ids 0, 1 and 2 are the values rgtipClick switches on, so the order of the names
    // must match its cases.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(names[i]), rgtip);
        radio->setObjectName(QStringLiteral("rgtip") + QString::fromLatin1(names[i]));
        m_gorunumler->addButton(radio, i);
        choices->addWidget(radio);
    }
    m_gorunumler->button(2)->setChecked(true);
    connect(m_gorunumler, &QButtonGroup::idClicked, this, [this] { rgtipClick(); });

    YanSutun = new QVBoxLayout;
    YanSutun->addStretch();
    YanSutun->addWidget(rgtip);
    auto *work = new QHBoxLayout(Panel3);
    work->setContentsMargins(6, 6, 6, 6);
    work->addWidget(SLV, 1);
    work->addLayout(YanSutun);

    FOD = new QFileDialog(this, QStringLiteral("Dosyayı Seçiniz"));
    FOD->setObjectName(QStringLiteral("FOD"));
    FOD->setOption(QFileDialog::DontUseNativeDialog);
    FOD->setFileMode(QFileDialog::ExistingFile);
    FOD->setAcceptMode(QFileDialog::AcceptOpen);

    resize(760, 480);
}

int DocumentFolderDialog::rgtipIndex() const
{
    return m_gorunumler->checkedId();
}

// idClicked is emitted for user clicks only, so the view is switched by an explicit call. An index
// without a button keeps the present choice and applies it again.
void DocumentFolderDialog::setRgtipIndex(int index)
{
    if (QAbstractButton *b = m_gorunumler->button(index))
        b->setChecked(true);
    rgtipClick();
}

void DocumentFolderDialog::rgtipClick()
{
    switch (rgtipIndex()) {
    case 0:
        SLV->setKind(FileListView::Kind::Icons);
        break;
    case 1:
        SLV->setKind(FileListView::Kind::List);
        break;
    // Takes id 2 and also -1, which checkedId() gives when no button is checked.
    default:
        SLV->setKind(FileListView::Kind::Details);
        break;
    }
}

void DocumentFolderDialog::BtnVazgecClick()
{
    TFSimple::BtnVazgecClick();
    close();
}

// Either kind of slash at the end is accepted, so "/a/b" and "/a/b/" both give "/a/b/x.pdf". An
// empty HedefDizin would give "/x.pdf", in the root folder.
QString DocumentFolderDialog::HedefYolu(const QString &fileName) const
{
    if (HedefDizin.endsWith(QLatin1Char('/')) || HedefDizin.endsWith(QLatin1Char('\\')))
        return HedefDizin + fileName;
    return HedefDizin + QLatin1Char('/') + fileName;
}

void DocumentFolderDialog::KlasoruHazirla()
{
    // mkpath also creates missing parent folders. It fails when the path is already taken by a
    // file, since isDir() is false then too.
    if (!QFileInfo(HedefDizin).isDir() && !QDir().mkpath(HedefDizin))
        HataVer(QStringLiteral("Klasör oluşturulamadı: ") + QDir::toNativeSeparators(HedefDizin));
    SLV->setFolder(HedefDizin);
}

QString DocumentFolderDialog::DosyaSec()
{
    if (ModalCalistir(*FOD) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, so callers need just one test for both a
    // cancelled and an empty choice.
    return FOD->selectedFiles().value(0);
}

// Keeps only the file name, so "/x/y/a.pdf" goes to a.pdf directly in HedefDizin. `target` is
// filled before copying and is therefore set even when the result is false.
bool DocumentFolderDialog::HedefeKopyala(const QString &file, QString *target)
{
    *target = HedefYolu(QFileInfo(file).fileName());
    // A runtime_error becomes a message and a false result; other exception types pass through to
    // the caller.
    try {
        return DosyaKopyala(file, *target);
    } catch (const std::runtime_error &e) {
        MesajVer(QString::fromStdString(e.what()));
    }
    return false;
}

// Asks for each item separately, and a refusal skips just that one: with the second of three
// refused, the first and third are still deleted. `deleted` may be empty and is called only after
// a successful removal, so a caller can drop its own record of the path there.
void DocumentFolderDialog::SecilenleriSil(const std::function<void(const QString &path)> &deleted)
{
    for (const QString &path : SLV->selectedPaths()) {
        if (!OnayAl(QStringLiteral("Seçilen dosya(lar) silinecektir emin misiniz?")))
            continue;
        QString reason;
        if (ogeyiSil(path, &reason)) {
            if (deleted)
                deleted(path);
        } else {
            MesajVer(QStringLiteral("Silinemedi: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") + reason +
                     QLatin1Char(')'));
        }
    }
}

void DocumentFolderDialog::AltCubugaEkle(QWidget *button)
{
    // The counter advances with each call, so buttons stand in the order they were added, ahead of
    // what followed that position. The cast is unchecked and needs Panel1 to have a QHBoxLayout.
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(m_altCubukSirasi++, button);
}
