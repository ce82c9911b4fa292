#include "db/KrrFormsTable.h"

#include "platform/error/VbError.h"

#include <QFile>

namespace KrrForms {

QList<Entry> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw vb::Error(vb::errFileNotFound, QStringLiteral("Не удалось прочитать %1").arg(path));
    QList<Entry> entries;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).chopped(0).remove(u'\n').remove(u'\r');
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        QStringList fields = line.split(u'\t');
        if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty() || fields.size() > 3 + 31)
            throw vb::Error(vb::errApplicationDefined,
                            QStringLiteral("%1, строка %2: неверная строка формы").arg(path).arg(lineNumber));
        Entry entry{fields[0], fields[1], fields.value(2), fields.mid(3)};
        entry.captions.removeAll(QString());
        entries << entry;
    }
    return entries;
}

} // namespace KrrForms
