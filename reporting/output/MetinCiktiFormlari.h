#pragma once

// Registers the text output forms with the form opener by their class names (TFCikti,
// TFDosCikti, TFPrnSetup, TFLCTuru), for the list outputs and list forms that open them,
// and installs the text report window and the raw printer choice as the data module's
// windows of the list output (sdm/FormKancalari.h).
void MetinCiktiFormlariniKur();
