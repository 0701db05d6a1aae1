// The generic list form's way into the ad-hoc report designer.
#include "stddev/TFStdDev.h"
#include "stddev/TasarimciyaGonder.h"

#include "db/DataSet.h"
#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/Messages.h"

#include <QPlainTextEdit>

#include <memory>

void RaporTasarimcisinaGonder(const QString &sql)
{
    if (!SifreSor(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
        return;
    const FormSinifi *sinif = FormSinifiBul(QStringLiteral("TFRaporTas"));
    if (!sinif) {
        MesajVer(QStringLiteral("Rapor tasarımcısı bu programda bulunmuyor."));
        return;
    }
    // A designer that is open already is used again and stays alive afterwards. Only one made here
    // is held by created, which disposes of it through FormSilici on return, so the modal run must
    // end first.
    QWidget *open = UygulamaFormuBul(QStringLiteral("FRaporTas"));
    std::unique_ptr<QWidget, FormSilici> created(open ? nullptr : sinif->olustur());
    QWidget *form = open ? open : created.get();
    // The statement is added below the text already there, so a reused designer keeps its earlier
    // content.
    if (auto *mm = form->findChild<QPlainTextEdit *>(QStringLiteral("MM")))
        mm->appendPlainText(sql);
    if (auto *base = qobject_cast<TFormML *>(form))
        base->ShowModal();
    else if (auto *dialog = qobject_cast<QDialog *>(form))
        ModalCalistir(*dialog);
}

void TFStdDev::ARaporlamaExecute()
{
    const DataSet *data = AktifTableBul();
    // Without an active data set the designer still opens, with an empty statement.
    RaporTasarimcisinaGonder(data ? data->CommandText() : QString());
}
