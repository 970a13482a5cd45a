/*
 * Makes the program's windows one after another at the start, each through the global pointer by
 * which the other code reaches it.
 */
#include "forms/ProgramForms.h"

#include "forms/Clockstatus.h"
#include "forms/Equation.h"
#include "forms/Eventlog.h"
#include "forms/Observer.h"
#include "forms/Reaction.h"
#include "forms/Readingkeys.h"
#include "forms/Report.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "toolkit/Forms.h"

void CreateProgramForms() {
  Application->CreateForm(Form1);
  Application->CreateForm(Aboutbox);
  Application->CreateForm(Instructform);
  Application->CreateForm(Eventlogform);
  Application->CreateForm(Clockstatusform);
  // Needs Form1 made before it: FormCreate asks Form1 for the armed reading keys, and with Form1
  // null just the mouse's results would show.
  Application->CreateForm(Reactionform);
  Application->CreateForm(Reportform);
  Application->CreateForm(Readingkeysform);
  Application->CreateForm(Observerform);
  Application->CreateForm(Equationform);
}
