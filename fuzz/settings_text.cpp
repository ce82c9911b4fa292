// The settings file and the text-file reader. The input is the settings file as found on disk;
// after it is read, a key and value cut from the input are saved and must read back unchanged.
// The same bytes are read as a text file in both character sets.
#include "FuzzSupport.h"
#include "platform/error/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString App = QStringLiteral("fuzz");
const QString Section = QStringLiteral("Main");
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzz::scratch().path()));
    QDir().mkpath(QFileInfo(vb::settingsFilePath(App)).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    vb::MsgBoxRecorder boxes;
    try {
        for (const auto encoding : {vb::Encoding::Windows1251, vb::Encoding::Utf8})
            vb::TextFile::read(fuzz::writeFile(QStringLiteral("text.txt"), input), encoding);

        QFile file(vb::settingsFilePath(App));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            fuzz::fail("settings file written");
        file.close();
        vb::GetAllSettings(App, Section);
        const QString text = QString::fromUtf8(input);
        // Cut between two characters, not inside a surrogate pair, which no file could hold.
        qsizetype cut = text.size() / 3;
        if (cut > 0 && text[cut - 1].isHighSurrogate()) ++cut;
        const QString key = text.left(cut);
        const QString value = text.mid(cut);
        if (key.isEmpty()) return 0;
        vb::SaveSetting(App, Section, key, value);
        const QString back = vb::GetSetting(App, Section, key, QStringLiteral("<none>"));
        if (back != value)
            fuzz::fail("a saved setting reads back", key + QStringLiteral(" = ") + value + " -> " + back);
    } catch (const vb::Error&) {
    }
    return 0;
}
