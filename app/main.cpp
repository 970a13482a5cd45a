// The program body: the toolkit, the windows in their fixed order, the message loop.
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/SessionEnd.h"
#include "toolkit/Forms.h"

int main() {
  bool Completed = false;
  {
    TApplication Program; // Application refers to it until the end of this block
    Completed = Application->Dispatch([] {
      Application->Initialize();
      Application->CreateForm(Form1);
      Application->CreateForm(Aboutbox);
      Application->CreateForm(Instructform);
      Application->Run();
    });
  }
  // Ctrl+C ended the run like the end of a session; a calling shell learns of it from our end.
  EndByInterruptIfInterrupted();
  return Completed ? 0 : 1;
}
