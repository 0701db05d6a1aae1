#pragma once

#include <QString>

class QTabWidget;
class QWidget;

// What the form opener sets on and drives of a list form: the generic list form (TFStdDev)
// and the older list form (TFStdAdo) implement it over the dataset of their list grid.
class ListeFormu {
public:
    virtual ~ListeFormu() = default;

    // True for the generic list form and its descendants, false for the older one.
    virtual bool GenelListeFormu() const = 0;

    // The list dataset: its filter (eFilter), command text and state.
    virtual QString ListeFiltresi() const = 0;
    virtual void ListeFiltresiYaz(const QString &filter) = 0;
    virtual QString ListeKomutMetni() const = 0;
    virtual bool ListeAcik() const = 0;
    virtual bool ListeBos() const = 0;
    // Closes the dataset and clears its command text, so that the next open rebuilds it.
    virtual void ListeyiKapat() = 0;
    // Opens the dataset; on an open error the table is repaired (its missing columns
    // added) and the dataset opened once more, and a second failure is raised.
    virtual void ListeyiAc() = 0;
    // Whether rows may be changed (lock type not read-only, modify among the allowed
    // update kinds).
    virtual bool ListeDuzenlenebilir() const = 0;
    virtual void ListeDuzenle() = 0;  // into edit state
    virtual void ListeEkle() = 0;     // into insert state

    int AP = 0;             // start page
    bool Modal = false;
    bool SecModu = false;   // opened to pick a record
    bool Secildi = false;   // a record was picked (generic list form)
    QString OrgEFilter;     // the filter handed over by the opener (generic list form)
};

// The start-page number of the page in front of a list form's page control: 1 for its record
// page, 2 for its detail page, 0 for any other (the list).
int ListeSayfasi(const QTabWidget *pages, const QWidget *recordPage, const QWidget *detailPage);

// The dialog base (TFSimple) as the opener sees it.
class DiyalogFormu {
public:
    virtual ~DiyalogFormu() = default;
    bool Modal = false;
};
