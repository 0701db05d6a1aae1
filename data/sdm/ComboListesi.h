#pragma once

#include <QString>

class QComboBox;

// Loads a combo box's choices from its choice file in OPT/ beside the program: the given
// name, or the combo box's component name, with ".txt" appended unless the name already
// ends in it. A file that is only in the program folder is copied into OPT/ first. When
// no such file exists, the items the combo box holds are written as that file; a file
// that exists but cannot be read is reported and left alone, and the combo box keeps its
// items.
void ComboListesiYukle(QComboBox *combo, const QString &fileName = {});
