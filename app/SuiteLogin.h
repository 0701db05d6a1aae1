#pragma once

#include <functional>

// The suite's login dialog with company choice, which the main form opens modally when
// it shows. The forms layer installs the opener; until one is installed the program keeps
// the connection that the database INI file gives.
void setSuiteLoginOpener(std::function<void()> opener);
void openSuiteLogin();
