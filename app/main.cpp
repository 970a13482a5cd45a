// The program body: the program's resources, the toolkit, the windows in their fixed order, the
// message loop.
#include "MainIcon.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "toolkit/Forms.h"
#include "toolkit/Resources.h"

namespace {

// The icon at every size the desktops ask for, drawn from its description.
void RegisterMainIcon() {
  TIconResource Icon;
  for (const int Size : MainIconSizes) {
    TIconPixels Image = RenderMainIcon(Size);
    Icon.push_back({Image.Size, std::move(Image.Pixels)});
  }
  RegisterIconResource(std::string(MainIconName), std::move(Icon));
}

} // namespace

int main() {
  RegisterMainIcon();
  TApplication Program("varnetto"); // Application refers to it until main returns
  const bool Completed = Application->Dispatch([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Aboutbox);
    Application->CreateForm(Instructform);
    Application->Run();
  });
  return Completed ? 0 : 1;
}
