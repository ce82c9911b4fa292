// Test entry: the tests on the offscreen platform, so none needs a display.
#include "common/RunTests.h"

int main(int argc, char** argv) {
    return runTests(argc, argv, "offscreen");
}
