// The program body: the program's resources, the toolkit, the windows in their fixed order, the
// message loop.
#include "app/Program.h"

#include "MainIcon.h"
#include "forms/ProgramForms.h"
#include "platform/SessionEnd.h"
#include "platform/SoundOutput.h"
#include "platform/SpeechOutput.h"
#include "record/ProgramLog.h"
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

int RunProgram() {
  RegisterMainIcon();
  // Windows may end the process once the end of the session is answered, before the loop ends.
  SetSessionEndFinish(SettleProgramEventLog);
  bool Completed = false;
  {
    TApplication Program("varnetto"); // Application refers to it until the end of this block
    Completed = Application->Dispatch([] {
      Application->Initialize();
      CreateProgramForms();
      Application->Run();
    });
  }
  // The sound playing ends while the clocks its end waits on are still there.
  SetProgramSound(nullptr);
  SetProgramSpeech(nullptr);
  // Ctrl+C ended the run like the end of a session; a calling shell learns of it from our end,
  // which runs no destructors: the log's last lines go to the disk first.
  SettleProgramEventLog();
  EndByInterruptIfInterrupted();
  return Completed ? 0 : 1;
}
