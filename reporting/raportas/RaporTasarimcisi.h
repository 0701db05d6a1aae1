#pragma once

// Registers the ad-hoc report designer "TFRaporTas" and its field chooser by class name,
// so that the list forms and the change-log list can open the designer.
void RaporTasarimcisiniKur();
