#pragma once
// The labels of the title block and of the specification's headings in their two languages, one
// pair each: the label language chooses one, and the recognisers read either.
#include <QString>

namespace labels {

// A label (in either language) in Russian or in English; a text that is no label as it is.
QString InLanguage(const QString& sName, bool russian);

} // namespace labels
