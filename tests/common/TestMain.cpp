// Test entry: the tests on the offscreen platform, so none needs a display.
#include "common/RunTests.h"

#include <QApplication>

int main(int argc, char** argv) {
    return runTests<QApplication>(argc, argv, "offscreen");
}
