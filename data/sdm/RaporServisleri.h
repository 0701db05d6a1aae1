#pragma once

#include <QString>

#include <array>
#include <functional>

class DataSet;

// The data module's report services: they run the report engine's designs of the FR3
// folder for the rest of the program. data/ cannot link the engine, so each is answered
// through a hook the reporting library installs at start-up; until then a service says
// that it is not available. The services here do what needs no engine: the design's
// language copy, its refresh from the FTP site and the right to run it.

// The datasets of a run, given to the report's "frDB" to "frDB6" in order; each may be none.
using RaporVeriKumeleri = std::array<DataSet *, 6>;

struct RaporServisleri {
    // Shows the design over the dataset (FR3RaporGoster's run).
    std::function<void(const QString &fileName, DataSet *data)> goster;
    // Previews, prints or mails the design (FR3RaporYazdir's run).
    std::function<void(const QString &fileName, const RaporVeriKumeleri &data, bool printAtOnce, bool mail)> yazdir;
    // Writes the design as a PDF or HTML file of the Export folder, asking nothing.
    std::function<void(const QString &FRName, const QString &FlName, const QString &ExportType, DataSet *tFR,
                       DataSet *tFR2, DataSet *tFR3)>
        disaAktar;
};

void RaporServisleriniKaydet(RaporServisleri servisler);

// Shows the design of the FR3 folder over the dataset: a preview, or the output-choice
// dialog first for a user above level 5 while no query form is open. A missing design is
// offered to be created and designed.
void FR3RaporGoster(const QString &fileName, DataSet *data);
// Runs the design over up to six datasets: previewed, printed at once (on RaporYazicisi
// when set, else through the print dialog) or mailed; a user above level 5 chooses in the
// output-choice dialog unless printing at once.
void FR3RaporYazdir(const QString &fileName, DataSet *data1 = nullptr, DataSet *data2 = nullptr,
                    DataSet *data3 = nullptr, DataSet *data4 = nullptr, DataSet *data5 = nullptr,
                    DataSet *data6 = nullptr, bool printAtOnce = false, bool mail = false);
