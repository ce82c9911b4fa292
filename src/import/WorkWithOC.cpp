#include "import/WorkWithOC.h"

#include "core/Start.h"
#include "import/WorkWithAD.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

namespace WorkWithOC {

void AttributesFromOC(QString&, QStringList&, const Progress::Caption&, const Progress::Caption&) {
    try {
        if (!vb::Like(Start::ffnOC, QStringLiteral("*.[Ee][Xx][Pp]"))) {
            Start::ShowError(QStringLiteral("Выбран не файл OrCAD с расширением EXP"));
            return;
        }
        WorkWithAD::ResetTables();
        if (WorkWithAD::arrRefDesAD.isEmpty())
            Start::ShowError(Start::bRefDesByGOST ? QStringLiteral("Компоненты с БЦО по ЕСКД не найдены")
                                                  : QStringLiteral("Компоненты не найдены"));
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromOC: ") + e.description());
    }
}

Common::DocAttrTable DocAttrNames() {
    return {{}};
}

} // namespace WorkWithOC
