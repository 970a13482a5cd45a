#pragma once
// The application object and forms.
#include "toolkit/Controls.h"
#include "toolkit/ShortCut.h"

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

class TPopupMenu;
class TApplicationPeer;
class TModalPeer;
struct TScreenRect;

enum TFormStyle { fsNormal, fsStayOnTop };

// bsSingle: fixed size, the user cannot resize it. bsSizeable: the platform's ordinary frame.
// bsDialog: fixed size, a title bar with the close button only, no icon, no taskbar entry.
enum TFormBorderStyle { bsSizeable, bsSingle, bsDialog };

// Where a window shows first: where Left and Top put it, centred over the main form, or beside
// the main form, covering none of it: to its right, left, below or above, the first of these
// that fits on the main form's screen.
enum TPosition { poDesigned, poMainFormCenter, poMainFormBeside };

// What ShowModal returns: mrNone while the window shows, mrCancel after a close request. The
// message boxes (toolkit/Dialogs.h) return the others.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// pmNone: a window of its own. pmAuto: a window that belongs to the main form: the window manager
// keeps it above the main form (also while that stays on top of all others), minimizes it with
// the main form and gives it no taskbar entry of its own. Either way it is modeless when shown
// with Show: the main form goes on taking input.
enum TPopupMode { pmNone, pmAuto };

using TBorderIcons = unsigned;
enum TBorderIcon : TBorderIcons {
  biSystemMenu = 1u << 0, // the window menu and the close button
  biMinimize = 1u << 1,
  biMaximize = 1u << 2, // only with a sizeable border
};

// What a close does once OnClose has returned. For the main form anything but caNone ends the
// program.
enum TCloseAction { caNone, caHide, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// A key of the shortcut grammar pressed in a window (toolkit/ShortCut.h).
using TKeyEvent = std::function<void(TObject* Sender, const TShortCut& Key)>;

class TFormPeer;

// A top-level window. A window class derives from TForm, declares its controls and handlers, and
// applies its form description in its constructor (toolkit/FormDescription.h).
class TForm : public TWinControl {
public:
  TForm();
  ~TForm() override;

  using TControl::Caption;
  using TControl::SetCaption;

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }

  // Takes effect from the next showing.
  TPopupMode PopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode Value);

  // The smallest client area the user can size a sizeable window to (0: no limit).
  void SetMinClientSize(int Width, int Height);

  // The controls the user must be able to reach besides the title bar. A window that, as it first
  // shows or when the screens change, leaves its title bar or one of these wholly off every
  // screen's work area is moved the least distance onto the nearest one; every other place is
  // kept as it stands, partly off a screen or not.
  void SetKeptInReach(std::vector<const TControl*> Controls) { FKeptInReach = std::move(Controls); }

  // Switches a shown window in place; on a hidden one it applies from the next showing.
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);

  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

  // Esc closes the window as its close button does, wherever the focus is in it (a control that
  // takes Esc itself, an open menu or list, keeps it). Off: Esc does nothing.
  bool CloseOnEscape() const { return FCloseOnEscape; }
  void SetCloseOnEscape(bool Value) { FCloseOnEscape = Value; }
  // For the backend: Esc reached the window. True when it closed the window (Close).
  bool EscapePressed();

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  // Each key of the grammar that goes down while the window is active and that no control of it
  // takes for itself; a held key's repeats do not run it, and Esc does not where it closes the
  // window.
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  // For the backend: a key went down in the window. True when OnKeyDown took it.
  bool KeyPressed(const TShortCut& Key);

  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
  // Runs through the application's dispatch each time a hidden window is about to show (Show).
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }

  // Shows the window, or brings it to the front when it shows already; a pmAuto window is also
  // made the active window.
  void Show();
  void Hide();

  // The one close path of every way to close the window: OnClose runs with caHide; if it throws,
  // the close is abandoned and the window stays as it was. On a window showing modally it is a
  // close request: ModalResult becomes mrCancel and ShowModal closes the window.
  void Close();

  // Shows the window in front and runs a loop of its own until ModalResult is set, then runs
  // OnClose, hides the window and returns the result. Meanwhile the other windows take no input
  // (they paint and their timers tick) and none stays on top; afterwards the window that was
  // active before is active again. The first showing places a poMainFormCenter window centred
  // over the main form (its outer frame; never left of or above 0); later showings keep the place
  // and the focused control of the last one. The end of the session ends the loop at once: the
  // window is hidden and mrCancel returned.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value);

  // Runs OnCreate through the application's dispatch: a failure is shown, construction goes on.
  void DoCreate();

private:
  // which alone suspends stay-on-top (TApplication::SuspendTopMost) and brings the shown forms back
  // into reach (TApplication::ScreensChanged)
  friend class TApplication;
  void SetTopMostSuspended(bool Suspended);

  // The backend's box modal to this window alone (toolkit/backend/ModalPeer.h: TOwnedModal): while
  // one shows (toolkit/Dialogs.h), the window takes no input and refuses to close; the program's
  // other windows carry on.
  friend class TOwnedModal;
  void BeginOwnedModal();
  void EndOwnedModal();

  TFormPeer& FormPeer() const;
  // What the window's frame shows (toolkit/backend/FormPeer.h: TWindowFrame), from the border
  // style, the border icons, the popup mode and the form style.
  void UpdateWindowFlags();
  // The placements of TPosition (the rules in toolkit/Placement.h).
  void PlaceOverMainForm();
  void PlaceBesideMainForm();
  // The rule of SetKeptInReach, applied to the window as it stands.
  void KeepInReach();
  // The controls of SetKeptInReach where they lie on the desktop, in desktop pixels.
  std::vector<TScreenRect> KeptPartsOnDesktop() const;
  // The main form's outer frame and the work area of its screen (empty where none is known);
  // false when there is no main form or this is it.
  bool MainFormFrame(TScreenRect& Frame, TScreenRect& WorkArea) const;

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TColor FColor = clBtnFace;
  TPosition FPosition = poDesigned;
  TPopupMode FPopupMode = pmNone;
  int FOwnedModal = 0; // boxes modal to this window alone, showing now
  TModalResult FModalResult = mrNone;
  bool FModal = false;              // showing modally now
  TModalPeer* FModalPeer = nullptr; // the loop of the modal showing, while one runs
  bool FPlaced = false;             // shown before: later showings keep the place
  TFormStyle FFormStyle = fsNormal;
  bool FTopMostSuspended = false;
  TPopupMenu* FPopupMenu = nullptr;
  std::vector<const TControl*> FKeptInReach;
  bool FCloseOnEscape = false;
  TNotifyEvent FOnCreate;
  TCloseEvent FOnClose;
  TKeyEvent FOnKeyDown;
  TNotifyEvent FOnShow;
};

class TApplication {
public:
  // Starts the widget toolkit (or joins the one already running), with the title, hints on and
  // the icon resource MAINICON (toolkit/Resources.h) when the program has registered one. Name is
  // the program's name: the desktop knows its windows by it (on X their class, which the desktop
  // entry's StartupWMClass matches); a toolkit already running keeps the name it was started
  // with. Application refers to this object while it lives.
  explicit TApplication(std::string Name);
  // Hides every form and destroys them, the last created first, and resets their references.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Reads the locale's formats and starts watching for changed regional settings and for the end
  // of the session.
  void Initialize();

  // Makes a T, setting Reference to it before its constructor runs so that the form's handlers
  // can reach it. If construction throws, Reference is reset and the error passes on. The first
  // form whose construction completes becomes the main form. Reference is a program-wide
  // reference: it must outlive the application object, which resets it when the form goes.
  template <class T> void CreateForm(T*& Reference);

  // Shows the main form if it is hidden, then runs the message loop until Terminate.
  void Run();
  // Posts the quit request behind the messages already queued.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // The session ends (log-off, SIGTERM, SIGHUP, or SIGINT from the terminal): every loop ends
  // now, no form is closed.
  void EndSession();

  const std::string& Name() const { return FName; }
  // The program file's name: no folder, cut at the first full stop, lower case after the first.
  const std::string& Title() const { return FTitle; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  TForm* MainForm() const { return FMainForm; }
  // The forms in the order of their creation.
  std::vector<TForm*> Forms() const {
    std::vector<TForm*> Result;
    for (const TFormEntry& Entry : FForms)
      Result.push_back(Entry.Form);
    return Result;
  }

  // The one place through which every handler runs. Whatever escapes Handler is shown with
  // ShowException; returns false when Handler did not complete.
  bool Dispatch(const std::function<void()>& Handler) noexcept;

  // The error box: modal, caption Title, stop icon, one OK button. An error raised while a box
  // is showing goes to standard error rather than into a second box.
  void ShowException(const std::exception& Error);

  // Whether a modal window or the error box shows now: the main form takes no input meanwhile.
  bool ModalShowing() const { return !FTopMostCovers.empty(); }
  // The modal window in front of every other now; none when nothing modal shows or the error box
  // is in front.
  const TForm* ModalInFront() const {
    return FTopMostCovers.empty() ? nullptr : FTopMostCovers.back();
  }

private:
  // While a modal window (Above) or the error box (nullptr) shows, no other form stays on top.
  // They nest, as a box over a modal window does: RestoreTopMost ends the latest, and a form is on
  // top again once nothing but itself covers it.
  friend class TForm;
  void SuspendTopMost(const TForm* Above);
  void RestoreTopMost();

  // A screen came or went, or a work area changed: each shown form is brought back into reach
  // where it no longer is (TForm::SetKeptInReach). The backend's watch tells it through
  // TApplicationPeer::ScreensChanged (toolkit/backend/ApplicationPeer.h).
  friend class TApplicationPeer;
  void ScreensChanged();

  struct TFormEntry {
    TForm* Form;
    void* Storage;
    std::function<void()> ResetReference;
  };
  void AddForm(TFormEntry Entry);
  void DestroyForm(const TFormEntry& Entry);
  void ApplyTopMostCovers();

  std::string FName;
  std::unique_ptr<TApplicationPeer> FPeer;
  std::string FTitle;
  bool FShowHint = true;
  bool FTerminated = false;
  bool FShowingException = false;
  TForm* FMainForm = nullptr;
  std::vector<TFormEntry> FForms;
  std::vector<const TForm*> FTopMostCovers; // the suspensions in force, the latest last
};

extern TApplication* Application;

// The storage is taken first and the reference set to it, so the window's own construction can
// already reach the window through the reference.
template <class T> void TApplication::CreateForm(T*& Reference) {
  static_assert(std::is_base_of_v<TForm, T>);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  void* Storage = ::operator new(sizeof(T));
  Reference = static_cast<T*>(Storage);
  T* Form;
  try {
    Form = new (Storage) T();
  } catch (...) {
    Reference = nullptr;
    ::operator delete(Storage);
    throw;
  }
  AddForm({Form, Storage, [&Reference] { Reference = nullptr; }});
}
