#pragma once
// The form's peer, shared by the form's files (Forms.cpp, ModalShow.cpp).
#include "toolkit/Forms.h"
#include "toolkit/backend/FormPeer.h"
#include "toolkit/win32/Peers.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A top-level window whose every close request takes the form's one close path. Left and top
// are the outer frame's, in desktop pixels, and so are width and height; the client area is
// set in layout units and scaled to the window's density.
class TWin32FormPeer : public TWin32ControlPeer, public TFormPeer {
public:
  explicit TWin32FormPeer(TForm& Form);

  int ClientWidth() const override { return ClientUnits().cx; }
  int ClientHeight() const override { return ClientUnits().cy; }
  void SetClientSize(int Width, int Height) override;
  void SetMinClientSize(int Width, int Height) override { SetMinClientUnits({Width, Height}); }
  void ApplyBorderStyle(TFormBorderStyle Style) override;
  void ApplyWindowFrame(const TWindowFrame& Frame) override;
  void SetColor(TColor) override;
  bool Showing() const override { return Shown(); }
  void BelongTo(const TForm& Main) override;
  void ShowInFront(bool Activate) override;
  void BringToFront() override;
  void Hide() override;
  void Minimize() override;
  std::unique_ptr<TModalPeer> BeginModal() override;
  void FrameOnDesktop(TScreenRect& Frame, TScreenRect& Client) const override;
  void FrameAndWorkArea(TScreenRect& Frame, TScreenRect& WorkArea) const override;
  TScreenRect PlaceInClient(const TControl& Control) const override;
  int DesktopPixels(int Units) const override;

  TUnitRect Bounds() const override;
  void SetBounds(const TUnitRect& Bounds) override;
  TColor Background() const override { return FForm.Color(); }
  // The density of the monitor the window is on, as the system last announced it.
  UINT Dpi() const override { return FDpi; }
  bool Shown() const override { return IsWindowVisible(Window()) != FALSE; }
  void SetShown(bool Value) override;
  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

  // The client area in layout units; kept, so that a new frame style keeps it.
  SIZE ClientUnits() const override;
  void SetClientUnits(SIZE Units);
  void SetMinClientUnits(SIZE Units) { FMinClient = Units; }
  // The window's styles, its frame adjusted, the client area kept.
  void SetStyles(DWORD Style, DWORD ExStyle);
  // The window it belongs to for the desktop: kept above it, minimized with it, no taskbar entry
  // of its own. nullptr: a window of its own.
  void SetOwner(HWND Owner);
  // Kept above every window that is not topmost itself, or not: switched at once, and again once
  // the messages queued meanwhile are handled (WM_VARNETTO_APPLY_TOPMOST), as after each showing.
  // Wine drops the switch made on a window that is not shown yet, or while the active window
  // changes (a dialog closing).
  void SetTopMost(bool TopMost);
  void ApplyTopMost();
  // The outer size that the client area gives with the window's frame, in device pixels.
  SIZE OuterSize() const;
  // The program's icon in the title bar and the task switcher, at the monitor's sizes.
  void ApplyIcons();
  // Gives the system the place, size and frame kept while the window did not show; each showing
  // settles first, and so does whatever reads the window's place from the system.
  void Settle() const;

  // The control that had the focus when the window was last deactivated or hidden.
  HWND LastFocus = nullptr;
  void KeepFocus();
  void RestoreFocus();

private:
  void RaiseTopMostAlone();
  void LowerOwnedWindows();
  void ChangeOwnedApart(const std::vector<HWND>& Owned, HWND Place,
                        const std::function<void()>& Change);
  void OpenPopupMenu(LPARAM At);
  SIZE FrameFor(SIZE Client) const;
  void Place(const TUnitRect& Outer);

  TForm& FForm;
  UINT FDpi = 96;
  SIZE FClient{0, 0};
  SIZE FMinClient{0, 0};
  std::optional<std::pair<DWORD, DWORD>> FStyles; // the styles and extended styles last set
  // The outer place and size the system is not told yet, and the frame of new styles; what
  // reads the window's place from the system (a const member) settles them first.
  mutable std::optional<TUnitRect> FPending;
  mutable bool FFramePending = false;
  bool FTopMost = false;
};

// The main form's window, for a form that belongs to it or is placed by it; none while there is
// no main form, and none for the main form itself.
HWND MainFormWindow(const TForm& Form);

// Runs Run while the program's forms but Except (nullptr: every one) take no input: those shown
// and enabled are disabled, and enabled again afterwards.
void DisableOtherFormsWhile(const TForm* Except, const std::function<void()>& Run);
