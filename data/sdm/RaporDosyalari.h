#pragma once

#include <QString>

// Report design files beside the program.

// Refreshes a design from the FTP site: fetches folder + fileName when the local copy is
// missing or its recorded version ("Rapor Versiyon" / fileName) is not `version`, and
// records the version once the file is there. A design seen for the first time records
// the version without a fetch. `folder` is a folder of the program folder ("FR3");
// `fileName` may be a ";"-separated list, whose first name decides. Nothing happens while
// "ftp" / "Raporlari Otomatik ftp sitesinden guncelle" is "0".
void FTPdenRaporGuncelle(const QString &fileName, const QString &folder, const QString &version);

// The name upper-cased with its last extension replaced by `extension` (which carries its
// own dot; empty drops the extension). A name without a dot comes back upper-cased.
QString UzantiDegistir(const QString &fileName, const QString &extension);
