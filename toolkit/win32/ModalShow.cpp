// Showing a form modally, and where a form shows first.
#include "toolkit/Forms.h"

#include "toolkit/Placement.h"
#include "toolkit/backend/ModalPeer.h"
#include "toolkit/win32/FormPeer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// Centred on the main form's outer frame, the halves truncated toward zero, clamped at 0.
void TForm::PlaceOverMainForm() {
  const HWND Main = MainFormWindow(*this);
  if (!Main)
    return;
  RECT MainFrame;
  GetWindowRect(Main, &MainFrame);
  const SIZE Outer = FormPeer().OuterSize();
  const int X = MainFrame.left + (MainFrame.right - MainFrame.left - Outer.cx) / 2;
  const int Y = MainFrame.top + (MainFrame.bottom - MainFrame.top - Outer.cy) / 2;
  SetWindowPos(Peer().Window(), nullptr, std::max(X, 0), std::max(Y, 0), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Beside the main form's outer frame, 8 pixels at its density apart (toolkit/Placement.h), within
// the work area of the main form's monitor.
void TForm::PlaceBesideMainForm() {
  const HWND Main = MainFormWindow(*this);
  if (!Main)
    return;
  RECT MainFrame;
  GetWindowRect(Main, &MainFrame);
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  GetMonitorInfoW(MonitorFromWindow(Main, MONITOR_DEFAULTTONEAREST), &Monitor);
  const RECT& Area = Monitor.rcWork;
  const SIZE Outer = FormPeer().OuterSize();
  const TScreenPoint Place = PlaceBeside(
      {MainFrame.left, MainFrame.top, MainFrame.right - MainFrame.left,
       MainFrame.bottom - MainFrame.top},
      Outer.cx, Outer.cy, {Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top},
      ToDevice(8, Peer().Dpi()), Application->MainForm()->KeptPartsOnDesktop());
  SetWindowPos(Peer().Window(), nullptr, Place.X, Place.Y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Disables the other forms that are shown and enabled; they go on painting and their timers
// tick. The destructor enables them again.
class TOtherFormsDisabled {
public:
  explicit TOtherFormsDisabled(const TForm* Except) {
    for (TForm* Other : Application->Forms()) {
      const HWND Window = Other->Peer().Window();
      if (Other != Except && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
        EnableWindow(Window, FALSE);
        FDisabled.push_back(Window);
      }
    }
  }
  ~TOtherFormsDisabled() {
    for (const HWND Window : FDisabled)
      if (IsWindow(Window))
        EnableWindow(Window, TRUE);
  }
  TOtherFormsDisabled(const TOtherFormsDisabled&) = delete;
  TOtherFormsDisabled& operator=(const TOtherFormsDisabled&) = delete;

private:
  std::vector<HWND> FDisabled;
};

} // namespace

void DisableOtherFormsWhile(const TForm* Except, const std::function<void()>& Run) {
  TOtherFormsDisabled Disabled(Except);
  Run();
}

namespace {

// The other windows are disabled, as the system's own modal dialogs do it. The window belongs to
// the main form for the desktop (above it, minimized with it, no taskbar entry). The loop is the
// application's: the other windows' timers and painting go on.
class TWin32ModalPeer final : public TModalPeer {
public:
  TWin32ModalPeer(TForm& Form, TFormPeer& Peer) : FForm(Form), FPeer(Peer) {
    ReleaseCapture();
    FActiveBefore = GetActiveWindow();
  }

  void DisableOthers() override {
    FPeer.SetOwner(MainFormWindow(FForm));
    FDisabled.emplace(&FForm);
  }

  void Activate() override {
    SetForegroundWindow(FPeer.Window());
    SetActiveWindow(FPeer.Window());
    FPeer.RestoreFocus();
  }

  bool HandleMessages() override { return HandleOneMessage(); }

  // The loop looks at the result after each message; the posted one wakes it.
  void Wake() override { PostMessageW(FPeer.Window(), WM_NULL, 0, 0); }

  // The others are enabled before the dialog hides: the system activates none of another program.
  void Leave() override {
    FPeer.KeepFocus();
    FDisabled.reset();
  }

  // A hidden dialog belongs to no window: Wine puts a window that is made topmost right below
  // the popups it owns, the hidden ones too, which leaves it an ordinary window.
  void Detach() override { FPeer.SetOwner(nullptr); }

  void ActivatePrevious() override {
    if (FActiveBefore && IsWindowVisible(FActiveBefore))
      SetActiveWindow(FActiveBefore);
    else if (Application->MainForm())
      SetActiveWindow(Application->MainForm()->Peer().Window());
  }

private:
  TForm& FForm;
  TFormPeer& FPeer;
  HWND FActiveBefore = nullptr;
  std::optional<TOtherFormsDisabled> FDisabled;
};

} // namespace

std::unique_ptr<TModalPeer> TForm::BeginModal() {
  return std::make_unique<TWin32ModalPeer>(*this, FormPeer());
}
