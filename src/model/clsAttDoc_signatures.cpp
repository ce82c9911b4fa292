#include "model/clsAttDoc.h"

#include "platform/vb/VbString.h"

// The project keeps only the text before its first "_", unless that "_" opens the text.
QString clsAttDoc::projectCut(const QString& text) {
    const int underscore = vb::InStr(1, text, QStringLiteral("_"));
    if (underscore > 1) return vb::Left(text, underscore - 1);
    return text;
}
