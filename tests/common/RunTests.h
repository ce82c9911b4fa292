#pragma once
// The tests run under a QApplication on the given platform, with a private home for everything the
// code under test writes (settings, logs), so no test touches the real user's files, and nothing
// opened with the desktop's programs.
int runTests(int argc, char** argv, const char* platform);
