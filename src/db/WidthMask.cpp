#include "db/WidthMask.h"

namespace db {

const QHash<QChar, QChar>& widthClasses() {
    static const QHash<QChar, QChar> classes = [] {
        QHash<QChar, QChar> table;
        const auto add = [&table](const QString& characters, QChar widthClass) {
            for (QChar c : characters)
                table.insert(c, widthClass);
        };
        add(QStringLiteral("23456789"), u'0');
        add(QStringLiteral("abcdefghknoprsuvyz"), u'x');
        add(QStringLiteral("jl"), u'i');
        add(QStringLiteral("m"), u'w');
        add(QStringLiteral("ABCDEFGHKLNOPQRSTUVYZ"), u'X');
        add(QStringLiteral("M"), u'W');
        add(QStringLiteral("абвгдеёзийклнопрсухцчьыъэюя"), u'x');
        add(QStringLiteral("жмтфшщ"), u'w');
        add(QStringLiteral("АБВГДЕЁЗИЙКЛНОПРСТУХЦЧЬЫЪЭЮЯ"), u'X');
        add(QStringLiteral("ЖМФШЩ"), u'W');
        add(QStringLiteral("'"), u'i');
        return table;
    }();
    return classes;
}

QString widthMask(const QString& text) {
    const QHash<QChar, QChar>& classes = widthClasses();
    QString mask = text;
    for (QChar& c : mask)
        c = classes.value(c, c);
    return mask;
}

} // namespace db
