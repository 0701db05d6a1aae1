// ADO connection strings as the suite stores them: a value written by the ADO quoting
// rules reads back whole, with the keys around it untouched, and a string read and written
// again reads the same.
#include "FuzzCheck.h"

#include "db/ConnectionString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    const ConnectionString built(QStringLiteral("Provider=SQLOLEDB;Password=") + adoValue(text) +
                                 QStringLiteral(";Initial Catalog=OTEL"));
    FUZZ_CHECK(built.value(QStringLiteral("Password")) == text,
               QStringLiteral("[%1] came back as [%2]").arg(text, built.value(QStringLiteral("Password"))));
    FUZZ_CHECK(built.initialCatalog() == QLatin1String("OTEL"), QStringLiteral("[%1] swallowed the next key").arg(text));

    const ConnectionString parsed(text);
    const ConnectionString again(parsed.toString());
    FUZZ_CHECK(again.toString() == parsed.toString(),
               QStringLiteral("[%1] written as [%2], then as [%3]").arg(text, parsed.toString(), again.toString()));
    return 0;
}
