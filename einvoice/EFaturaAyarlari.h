/*
 * Holds the e-invoice settings and the screen's actions as plain records without behaviour, shared
 * through three global objects. TAksiyonlar holds one TAksiyon for each of its actions by value,
 * so copying the set copies every action with it.
 */
#pragma once

#include <QString>

// The e-invoice settings and actions records of the suite's e-invoice module. This program
// never fills them: they keep their start values (empty, zero, false) for the whole run.

struct TWSDL {
    // The bool and int members of these records need their initializers: without them a local
    // record would start with indeterminate values, while a QString starts empty by itself.
    bool fisYonGelen = false;
    bool fisSubedenOku = false;
    QString fGelenAdres;
    QString fGelenUserName;
    QString fGelenPassword;
    QString fGidenAdres;
    QString fGidenUserName;
    QString fGidenPassword;
    QString feFaturaSubeKodu;
    QString feArsivAdres;
    QString feArsivUserName;
    QString feArsivPassword;
    QString feArsivSubeKodu;
    QString feArsivKasaKodu;
    QString feIrsaliyeAdres;
    QString feIrsaliyeUserName;
    QString feIrsaliyePassword;
    QString fGonderenVKN;
    QString fAliciVKN;
    QString fArsivVKN;
    QString fGondericiEtiketGB;
    QString fAliciPostaKutusuPK;
    QString fGondericiEtiketIrsaliyeGB;
    QString fAliciPostaKutusuIrsaliyePK;
    QString fVesnoErpKodu;
    QString fVesnoTicVergiNo;
    QString fBelgeVersiyon;
    QString fTypeVersion;
    QString fFatNoPrefix;
    QString fFatNoPrefixOnline;
    QString fFatNoPrefixArsiv;
    QString fFatNoPrefixArsivOnline;
    QString fFatNoPrefixSgk;
    QString fIrsaliyeNoPrefix;
    // The declaration fixes no unit for the three timeouts; they start at 0.
    int fConnectTimeout = 0;
    int fSendTimeout = 0;
    int fReceiveTimeout = 0;
    bool fisSureGoster = false;
};

// One action of the e-invoice screen.
struct TAksiyon {
    bool fAktif = false;
    QString fName;
    QString fCaption;
    QString fHint;
    QString fImg;
    bool fGrup = false;
    bool fOnlyImg = false;
};

struct TAksiyonlar {
    // A plain number beside the actions; nothing in the type ties it to one of them.
    int fNo = 0;
    TAksiyon feFatura;
    TAksiyon feArsiv;
    TAksiyon feIrsaliye;
    TAksiyon fGonder;
    TAksiyon fSorgula;
    TAksiyon fAl;
    TAksiyon fXMLAl;
    TAksiyon fUygulamaYaniti;
    TAksiyon fKabul;
    TAksiyon fRet;
    TAksiyon fNoVer;
    TAksiyon fFirmalar;
    TAksiyon fBakim;
    TAksiyon fBakimeFatura;
    TAksiyon fBakimeArsiv;
    TAksiyon fBakimeIrsaliye;
    TAksiyon fIptaleArsiv;
    TAksiyon fXMLKaydet;
    TAksiyon fYazdir;
};

// The program-wide instances.
extern TWSDL EFaturaWSDL;
extern TAksiyonlar EFaturaAksiyonlari;
// A separate object and not a reference into EFaturaAksiyonlari: a change here leaves the actions
// of the set as they are.
extern TAksiyon EFaturaAksiyonu;
