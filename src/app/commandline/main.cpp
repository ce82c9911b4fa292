// The program the launcher starts for a command: the command line without the windows, linked
// without their libraries, so that a command's start loads and binds only what it uses.
#include "app/CommandLine.h"
#include "app/ProgramStart.h"

int main(int argc, char** argv) {
    StartAsLaunched();
    return CommandLine::Run(argc, argv);
}
