#pragma once

// The e-invoice working mode and its reader live in the data module, which reads the mode
// while it starts (it cannot depend on this library).
#include "sdm/EFaturaModu.h"
