// The ASCII schematic reader as the refresh runs it. The first byte chooses what the rest is: a
// sheet loaded alone, or a project file listing the sheets of a fixed small design beside it.
#include "FuzzSupport.h"
#include "common/LoadState.h"
#include "core/Start.h"
#include "import/LoadAccount.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

namespace {

const char* const Sheet = "|HEADER=Protel for Windows - Schematic Capture ASCII File Version 5.0|WEIGHT=4\r\n"
                          "|RECORD=31|SHEETSTYLE=9\r\n"
                          "|RECORD=1|LIBREFERENCE=RES|CURRENTPARTID=1\r\n"
                          "|RECORD=34|OWNERINDEX=1|LOCATION.X=10|LOCATION.Y=10|TEXT=R1|NAME=Designator\r\n"
                          "|RECORD=41|OWNERINDEX=1|NAME=Title|TEXT=Резистор\r\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    test::resetLoad();
    Start::bFromAD = true;
    if (data[0] & 1) {
        fuzz::writeFile(QStringLiteral("Top.SchDoc"), Sheet);
        fuzz::writeFile(QStringLiteral("Channel.SchDoc"), Sheet);
        Start::ffnAD = fuzz::writeFile(QStringLiteral("Design.PrjPcb"), input);
    } else {
        Start::ffnAD = fuzz::writeFile(QStringLiteral("Top.SchDoc"), input);
    }
    vb::MsgBoxRecorder boxes;
    QString prods;
    QStringList notes;
    try {
        LoadAccount::Account account;
        WorkWithAD::AttributesFromAD(prods, notes, {}, {}, account);
    } catch (const vb::Error&) {
    }
    Common::arrComponents.clear();
    return 0;
}
