#pragma once
// For the backends: what a form asks of its backend's half, the system's top-level window. The
// form decides its frame, its size rules, its placement and its showing (toolkit/Forms.cpp); the
// peer puts them on the window. Forms do not include it.
#include "toolkit/Forms.h"
#include "toolkit/Placement.h"
#include "toolkit/backend/ControlPeer.h"

#include <memory>

class TModalPeer;

// What the window's frame shows, by the rules of TForm::UpdateWindowFlags.
struct TWindowFrame {
  bool Dialog = false;       // the dialog frame
  bool Sizeable = false;     // the sizing frame
  bool OfTheProgram = false; // above the program's other windows, no taskbar entry of its own
  bool SystemMenu = false;   // the window menu and the close button
  bool MinimizeBox = false;
  bool MaximizeBox = false;
  bool StayOnTop = false;
};

// A form's bounds (TControlPeer) are its outer frame's, in desktop pixels.
class TFormPeer : public virtual TControlPeer {
public:
  // The client area, in layout units.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void SetClientSize(int Width, int Height) = 0;
  // The smallest client area the user can size the window to (0: no limit).
  virtual void SetMinClientSize(int Width, int Height) = 0;
  // The icon the border style calls for and, on a system that needs it, the fixed size.
  virtual void ApplyBorderStyle(TFormBorderStyle Style) = 0;
  // The system's flags or styles for Frame, applied to a shown window in place.
  virtual void ApplyWindowFrame(const TWindowFrame& Frame) = 0;
  // The window's colour, behind its children.
  virtual void SetColor(TColor Color) = 0;

  // Whether the window shows now.
  virtual bool Showing() const = 0;
  // From now on the window belongs to Main's for the desktop: kept above it, minimized with it, no
  // taskbar entry of its own.
  virtual void BelongTo(const TForm& Main) = 0;
  // Shows the window in front (a minimized one restored), the active window when Activate.
  virtual void ShowInFront(bool Activate) = 0;
  // A shown window comes to the front and becomes the active window.
  virtual void BringToFront() = 0;
  virtual void Hide() = 0;
  virtual void Minimize() = 0;
  // The system's half of one modal showing (toolkit/backend/ModalPeer.h), made first of all.
  virtual std::unique_ptr<TModalPeer> BeginModal() = 0;

  // The outer frame and the client area on the desktop, in desktop pixels: as the system will
  // frame the window where it has not framed it yet.
  virtual void FrameOnDesktop(TScreenRect& Frame, TScreenRect& Client) const = 0;
  // The outer frame as the system has it now and the work area of the window's screen (empty
  // where none is known).
  virtual void FrameAndWorkArea(TScreenRect& Frame, TScreenRect& WorkArea) const = 0;
  // A control's place in the client area, in desktop pixels.
  virtual TScreenRect PlaceInClient(const TControl& Control) const = 0;
  // Layout units as desktop pixels at the window's density.
  virtual int DesktopPixels(int Units) const = 0;
};

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Form);
