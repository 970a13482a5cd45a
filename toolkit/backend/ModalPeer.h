#pragma once
// For the backends: what a modal showing (TForm::ShowModal) asks of its backend's half. The
// backend makes one for each showing in TForm::BeginModal; ShowModal calls the steps in the order
// they stand here and lets the object go last. Forms do not include it.

class TModalPeer {
public:
  // Made before anything else: a pointer grab ends, and the window active now is noted.
  virtual ~TModalPeer() = default;
  // The window is placed and about to show: the program's other windows take no input from now
  // on (they go on painting, their timers tick), and the window belongs to the main form for the
  // desktop.
  virtual void DisableOthers() = 0;
  // The window has shown: it becomes the active window, the focus on the control that had it when
  // the last showing ended, else on the first one Tab reaches.
  virtual void Activate() = 0;
  // Handles the system's messages: at least one, or until Wake. False once the session has ended.
  virtual bool HandleMessages() = 0;
  // ModalResult has been set: a HandleMessages that is waiting returns soon.
  virtual void Wake() = 0;
  // The loop has ended, the window still shows: its focused control is kept for the next showing.
  // A system on which the others must take input again before the window hides does it here.
  virtual void Leave() = 0;
  // The window has hidden; no form is on top yet: it is modal no more and belongs to no window.
  virtual void Detach() = 0;
  // The forms on top are on top again: the other windows take input (where Leave has not done it
  // already), and the window that was active before is active again, else the main form.
  virtual void ActivatePrevious() = 0;
};

class TForm;

// While one lives, a box modal to Owner alone shows (toolkit/Dialogs.h): Owner takes no input and
// refuses to close, the program's other windows carry on. They nest.
class TOwnedModal {
public:
  explicit TOwnedModal(TForm& Owner);
  ~TOwnedModal();
  TOwnedModal(const TOwnedModal&) = delete;
  TOwnedModal& operator=(const TOwnedModal&) = delete;

private:
  TForm& FOwner;
};
