#pragma once

// Registers the text output forms with the form opener by their class names (TFCikti,
// TFDosCikti, TFPrnSetup, TFLCTuru), for the list outputs and list forms that open them.
void MetinCiktiFormlariniKur();
