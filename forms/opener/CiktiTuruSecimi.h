#pragma once

class QWidget;

// The output type chooser of the text-list printouts ("TFLCTuru", registered by the
// reporting subsystem), shown modally through the opener's modal service for `sender`;
// false when it was closed without a choice. Without the chooser in the program the action
// ends with a message.
bool CiktiTuruSecildi(QWidget *sender);
