#pragma once

#include <QString>

namespace soap {

// An info string: "[Key=\"value\", Key=\"value\"]". A text without brackets is a plain name,
// read as ExtName.
struct InfoString {
    QString extName;
    QString returnName;
    QString requestNs;
    QString responseNs;
    QString soapAction;
    QString ns;
    QString arrayItemName;
    QString arrayItemNs;

    static InfoString parse(const QString &text);
};

}  // namespace soap
