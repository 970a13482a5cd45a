// The program body: the toolkit, the windows in their fixed order, the message loop.
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "toolkit/Forms.h"

int main() {
  TApplication Program; // Application refers to it until main returns
  const bool Completed = Application->Dispatch([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Aboutbox);
    Application->CreateForm(Instructform);
    Application->Run();
  });
  return Completed ? 0 : 1;
}
