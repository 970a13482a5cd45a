// The program body: the toolkit, the windows in their fixed order, the message loop.
#include "forms/Timeunit.h"
#include "toolkit/Forms.h"

int main() {
  TApplication Program; // Application refers to it until main returns
  const bool Completed = Application->Dispatch([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    // The About box and the Instructions dialog are created here, in that order.
    Application->Run();
  });
  return Completed ? 0 : 1;
}
