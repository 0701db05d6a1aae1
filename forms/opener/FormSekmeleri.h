#pragma once

#include <QString>

class QAction;
class QObject;
class QTabBar;
class QWidget;

// The main form of the program: the tab bar of open forms lives on it. A program sets it
// at start-up; otherwise it is the first main window among the application's windows.
void AnaFormAyarla(QWidget *mainForm);
QWidget *AnaForm();
// The shell form of the suite's programs by its name (FMain, FMainS or FZOQMain), else
// AnaForm(): the form whose texts are translated with the program's.
QWidget *KabukFormu();

// The tab bar "PCForms": one tab per open non-modal form, along the bottom of the main
// form. Clicking a tab shows its form, its hint is the form's caption and its close
// button closes the form (which removes its own tab).
QTabBar *FormSekmeleri();
QWidget *FormSekmesininFormu(int index);
void FormSekmeleriniHazirla();
void FormSekmesiEkle(const QString &caption, QWidget *form);
// A caption with "-" is cut to the part before it and 20 characters from it on.
void FormSekmeBasligiYaz(const QString &caption, QWidget *form);
void FormSekmesiniSec(QWidget *form);
void FormSekmesiniKaldir(QWidget *form);
// The tab bar's click: shows the form of the selected tab, or drops a tab whose form is gone.
void PCFFormShow();

// Shows the form named as the sender without its first four characters (a menu item
// "mnu_FSTOK" shows the form "FSTOK").
void ShowNavForm(QObject *sender);
void StdMenuReport(QObject *sender);

// Gives a bar button the shortcut stored for it: "Sistem" / "Standart Form <caption> Kısayolu".
void KisayolAyarla(QAction *button);
