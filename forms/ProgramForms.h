#pragma once
// The program's windows, made in the program's fixed order: the main form first (it becomes the
// main form), then the About box, Instructions, Event Log, Clock Status and the Reaction Trainer.
// The program calls it once at its start; the tests of the windows make them the same way.
void CreateProgramForms();
