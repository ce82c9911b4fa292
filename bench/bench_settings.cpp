// Loading the example as the user does it (start-up, the load dialog's Altium tab, the path and
// Enter, the main window) with a settings file that holds one 10 MB line against one that holds
// the usual few settings. The file is parsed once and written once a step, so the long line costs
// a reading and a few writes, not one reading per setting.
#include "bench_support.h"

#include "app/Start_Main.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"
#include "ui/Forms.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// The program folder with its database and the example copied beside it: the project's path.
QString programFolder() {
    const QString root = bench::root().path();
    QDir().mkpath(root + QStringLiteral("/App"));
    QDir().mkpath(root + QStringLiteral("/Example"));
    Start::sLaunchExe = root + QStringLiteral("/App/zelt");
    db::createDatabase(root + QStringLiteral("/App/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
    for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name,
                    root + QStringLiteral("/Example/") + name);
    return root + QStringLiteral("/Example/Amplifier.PrjPcb");
}

void writeSettings(const QByteArray& text) {
    const QString ini = vb::settingsFilePath(QStringLiteral("zelt"));
    QDir().mkpath(QFileInfo(ini).path());
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
}

// Start-up, the Altium tab, the path and Enter: the main window, or nothing.
frmMain* loadExample() {
    static const QString project = programFolder();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    if (!dialog) return nullptr;
    dialog->tsLoad->setCurrentIndex(0);
    dialog->txtPath[1]->setText(project);
    QTest::keyClick(dialog, Qt::Key_Return);
    return frmMain::Loaded();
}

void closeForms() {
    for (QWidget* form : Forms::loaded())
        delete form;
    Start::mainFormReady = nullptr;
}

void BM_LoadExampleWithSettings(benchmark::State& state) {
    vb::MsgBoxRecorder boxes;
    // The settings a first load leaves, with or without a 10 MB line among them.
    static const QByteArray usual = [] {
        writeSettings("[Settings]\nLastLoadECAD=1\n");
        loadExample();
        closeForms();
        QFile file(vb::settingsFilePath(QStringLiteral("zelt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QByteArray text = usual;
    if (state.range(0) == 1) text.insert(text.indexOf('\n') + 1, "Recent0=" + QByteArray(10 * 1024 * 1024, 'x') + '\n');
    for (auto _ : state) {
        state.PauseTiming();
        writeSettings(text);
        state.ResumeTiming();
        if (!loadExample()) {
            state.SkipWithError("the example did not load");
            break;
        }
        state.PauseTiming();
        closeForms();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 1 ? "a 10 MB line" : "usual settings");
}
BENCHMARK(BM_LoadExampleWithSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_NO_OPEN", "1");
    const QString root = bench::root().path();
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    QDir().mkpath(root + QStringLiteral("/run"));
    QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/run")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
