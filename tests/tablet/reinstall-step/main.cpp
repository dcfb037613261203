// The tablet's installer run up to one of its steps and ended there, as a
// crash would end it (no unwinding, nothing flushed): the reinstall test
// starts it as a process of its own, since a forked copy of the test process
// can inherit a lock another of its threads held.
//
// usage: reinstall-step PACKAGE_FOLDER DOCUMENTS_FOLDER STEP
// Exits 0 when it reached the step (0 to 4, in the installer's order), 1
// when the installer ended before it, 2 on a usage error.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tablet/data/file_mover.h"

int main(int argc, char** argv)
{
    using Step = OVL::FileMover::InstallStep;
    if (argc != 4) {
        std::cerr << "usage: reinstall-step PACKAGE_FOLDER DOCUMENTS_FOLDER STEP\n";
        return 2;
    }
    const std::string stepText = argv[3];
    if (stepText.size() != 1 || stepText[0] < '0' || stepText[0] > '4') {
        std::cerr << "reinstall-step: the step is a number from 0 to 4\n";
        return 2;
    }
    const auto step = static_cast<Step>(stepText[0] - '0');
    OVL::FileMover mover(argv[1], argv[2]);
    mover.stepHook = [step](Step reached) {
        if (reached == step) ::_exit(0);
    };
    mover.workerFunc();
    ::_exit(1);
}
