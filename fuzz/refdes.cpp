// Designator lists: expanding ranges and grouping single designators. Besides not crashing,
// grouping an expanded list of plain designators and expanding it again gives back every
// designator exactly as often as before.
#include "FuzzSupport.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr qsizetype MaxGrouped = 2000;

QStringList sorted(const QString& list) {
    QStringList items = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QRegularExpression plain(QStringLiteral("^[A-Z]{1,2}[1-9][0-9]{0,3}$"));
    const clsRefDes rd;
    const QString input = QString::fromUtf8(fuzz::bytes(data, size));
    vb::MsgBoxRecorder boxes;
    try {
        const QString single = rd.GroupToSingle(input);
        // A dozen bytes can stand for thousands of designators (the reader's caps bound them);
        // longer lists only group more slowly, not differently, so grouping looks at shorter ones.
        if (single.count(QLatin1Char(',')) >= MaxGrouped) return 0;
        rd.SingleToGroup(input, QStringLiteral("..."), QStringLiteral("*"));
        const QStringList items = sorted(single);
        const bool allPlain =
            std::all_of(items.begin(), items.end(), [](const QString& s) { return plain.match(s).hasMatch(); });
        if (!boxes.shown.isEmpty() || !allPlain) return 0;
        for (const char* delim : {"-", "..."}) {
            const QString grouped = rd.SingleToGroup(single, QString::fromLatin1(delim), QStringLiteral("*"));
            const QStringList again = sorted(rd.GroupToSingle(grouped));
            if (boxes.shown.isEmpty() && again != items)
                fuzz::fail("grouping keeps every designator once", single + QStringLiteral(" -> ") + grouped);
        }
    } catch (const vb::Error&) {
    }
    return 0;
}
