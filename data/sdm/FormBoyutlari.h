#pragma once

class QWidget;

// Stores the form's window state (0 normal, 1 minimised, 2 maximised), size and position
// in the FORMLAR row of its class (FORMADI = the class name, compared ignoring case); a
// class without a row gets one with only those columns set. Database errors reach the
// caller.
void FormBoyutlariniKaydet(const QWidget *form);
