#pragma once
#include <QString>

// The object name of a member of a control array, written as the windows' designs name it: "txtPath(1)".
inline QString controlArrayName(const char* name, int index) {
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}
