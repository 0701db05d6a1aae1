#pragma once

#include <memory>

class PrinterBackend;

// The printing system of this installation, from the installation settings (Kurulum.Ini),
// section "Yazici": key "Arka Uc" is "CUPS" (also when missing) or "Dosya"; with "Dosya",
// key "Klasor" names the folder whose subfolders are the printers (relative to the program
// folder; "Yazicilar" when missing).
std::shared_ptr<PrinterBackend> installedPrinterBackend();
