#pragma once

#include "simple/TFSimple.h"

#include <functional>

class FileListView;
class QButtonGroup;
class QFileDialog;
class QGroupBox;
class QVBoxLayout;

// What the two document dialogs share: the record's document folder HedefDizin shown as
// the file list SLV, the view choice rgtip ("Resim", "Liste", "Detay"), the file dialog FOD
// that adds a file by copying it into the folder, and the deletion of the selected items
// after one question per item. The base's save button is hidden; its cancel button closes.
class DocumentFolderDialog : public TFSimple {
    Q_OBJECT
public:
    explicit DocumentFolderDialog(QWidget *parent = nullptr);

    // The record's document folder (with a trailing separator).
    QString HedefDizin;

    FileListView *SLV;
    QGroupBox *rgtip;
    QFileDialog *FOD;

    int rgtipIndex() const;
    void setRgtipIndex(int index);
    void rgtipClick();

    void BtnVazgecClick() override;

    // The path of a file of that name in HedefDizin.
    QString HedefYolu(const QString &fileName) const;

protected:
    // Creates HedefDizin when missing (an error naming the folder when it cannot be
    // created) and lists it.
    void KlasoruHazirla();
    // Runs FOD: the chosen file, or empty when it was cancelled.
    QString DosyaSec();
    // Copies the file into HedefDizin under its own name, over a file of that name. True
    // once the copy is complete; a failure has been shown.
    bool HedefeKopyala(const QString &file, QString *target);
    // Asks "Seçilen dosya(lar) silinecektir emin misiniz?" for every selected item and
    // deletes it on Yes; `deleted` hears of each item that is gone. An item that cannot be
    // deleted stays and its reason is shown.
    void SecilenleriSil(const std::function<void(const QString &path)> &deleted);

    // The column right of the list; rgtip sits at its bottom.
    QVBoxLayout *YanSutun;
    // Adds a button to the left of the bottom bar.
    void AltCubugaEkle(QWidget *button);

private:
    QButtonGroup *m_gorunumler;
    int m_altCubukSirasi = 0;
};
