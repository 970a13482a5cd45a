#pragma once

#include <QString>

// Starts the program on an X server of its own (Xvfb) with a private HOME below Scratch, and
// checks what a desktop sees of it: the window "Varnetto" appears, carries the program's 32x32
// icon and the class "varnetto", and SIGTERM (what ending a session sends) ends the program with
// exit code 0. Failures are reported as test failures.
void ExpectProgramRunsOnItsOwnDisplay(const QString& Program, const QString& Scratch);
