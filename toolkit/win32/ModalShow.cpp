// Showing a form modally.
#include "toolkit/Forms.h"

#include "toolkit/backend/ModalPeer.h"
#include "toolkit/win32/FormPeer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Disables the other forms that are shown and enabled; they go on painting and their timers
// tick. The destructor enables them again.
class TOtherFormsDisabled {
public:
  explicit TOtherFormsDisabled(const TForm* Except) {
    for (TForm* Other : Application->Forms()) {
      const HWND Window = Win32Peer(*Other).Window();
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
  TWin32ModalPeer(TForm& Form, TWin32FormPeer& Peer) : FForm(Form), FPeer(Peer) {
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
      SetActiveWindow(Win32Peer(*Application->MainForm()).Window());
  }

private:
  TForm& FForm;
  TWin32FormPeer& FPeer;
  HWND FActiveBefore = nullptr;
  std::optional<TOtherFormsDisabled> FDisabled;
};

} // namespace

std::unique_ptr<TModalPeer> TWin32FormPeer::BeginModal() {
  return std::make_unique<TWin32ModalPeer>(FForm, *this);
}
