#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// A form class as the opener creates it: its class name and a factory.
struct FormSinifi {
    QString ad;  // the class name, e.g. "TFStdDev"
    std::function<QWidget *()> olustur;

    template <class T>
    static FormSinifi of()
    {
        return {sinifAdi(T::staticMetaObject.className()), [] { return static_cast<QWidget *>(new T()); }};
    }
    // The class name without its namespace.
    static QString sinifAdi(const char *qualified);
};

// Form classes known by name, for openers that cannot name the class in code (the
// dictionary editor "TFLangDict" and the rights editor "TFYetkiTDev" of the base form).
void FormSinifiKaydet(const FormSinifi &sinif);
template <class T>
void FormSinifiKaydet()
{
    FormSinifiKaydet(FormSinifi::of<T>());
}
const FormSinifi *FormSinifiBul(const QString &className);

// The caption of the form whose rights Ctrl+Alt+Y opened the rights editor for.
extern QString YetkiFormBasligi;

// Opens a form, or brings forward the open one. Non-modal forms (MDI flag on, not Modal)
// stay open with a tab in the tab bar; modal ones are shown, then freed. Mode on a list
// form: 0 list, -1 a new record, 1 edit the records of Filter, other values a start page.
// The open (or edit) right is tested first; a refused form is freed and the refusal is
// shown. Returns the modal result when shown modally, else 0.
int FormAc(const FormSinifi &sinif, QPointer<QWidget> &form, int mode, const QString &filter, bool modal,
           QWidget *sender);
// Creates the form, tests the open right (page 0) or the edit right (other pages), shows it
// modally on page PageIndex of its page control "PC", frees it; 0 when refused.
int ModalFormAc(const FormSinifi &sinif, QPointer<QWidget> &form, int pageIndex, QWidget *sender);
// Opens a list form modally to pick a record: 99 when one was picked, else the modal result.
int SecimFormuAc(const FormSinifi &sinif, QPointer<QWidget> &form, const QString &filter, QWidget *sender);

template <class T>
int FormAc(QPointer<T> &form, int mode = 0, const QString &filter = {}, bool modal = false, QWidget *sender = nullptr)
{
    QPointer<QWidget> w(form.data());
    const int result = FormAc(FormSinifi::of<T>(), w, mode, filter, modal, sender);
    form = qobject_cast<T *>(w.data());
    return result;
}

template <class T>
int ModalFormAc(QPointer<T> &form, int pageIndex = 0, QWidget *sender = nullptr)
{
    QPointer<QWidget> w(form.data());
    const int result = ModalFormAc(FormSinifi::of<T>(), w, pageIndex, sender);
    form = qobject_cast<T *>(w.data());
    return result;
}

template <class T>
int SecimFormuAc(QPointer<T> &form, const QString &filter = {}, QWidget *sender = nullptr)
{
    QPointer<QWidget> w(form.data());
    const int result = SecimFormuAc(FormSinifi::of<T>(), w, filter, sender);
    form = qobject_cast<T *>(w.data());
    return result;
}

// A form of the application by its component name (forms being freed are skipped).
QWidget *UygulamaFormuBul(const QString &name);
