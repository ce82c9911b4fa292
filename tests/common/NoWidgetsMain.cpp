// Test entry of a test that links no widget: a GUI application without widgets, on the offscreen
// platform, as the command line runs.
#include "common/RunTests.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return runTests<QGuiApplication>(argc, argv, "offscreen");
}
