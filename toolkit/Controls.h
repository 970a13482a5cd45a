#pragma once
// Controls: things with a place on screen, inside a parent.
#include "toolkit/Anchors.h"
#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControlPeer; // the backend's half of a control (toolkit/backend/ControlPeer.h)
class TWinControl;

class TControl : public TComponent {
public:
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  void SetName(const std::string& Value) override;

  // Left and top are relative to the parent's client area; for a form they are the outer frame's
  // top-left corner on the desktop.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int Value);
  void SetTop(int Value);
  void SetBounds(int Left, int Top, int Width, int Height);

  bool Visible() const;
  void SetVisible(bool Value);

  // The distances kept are those the control has to its parent's edges when Anchors or the
  // bounds are set.
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  // Until a font of its own is set, a control shows its parent's (ParentFont).
  const TFont& Font() const;
  void SetFont(const TFont& Value);
  bool ParentFont() const { return !FFont.has_value(); }

  // The hint shows only while ShowHint is on; a control without one shows its parent's.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);

protected:
  TControl(TWinControl* Parent, std::unique_ptr<TControlPeer> Peer);

  // Published as Caption by the controls that show one. Assigning the text already shown does
  // nothing.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);

private:
  friend class TWinControl;
  // The backends' one way to a control's peer (toolkit/backend/ControlPeer.h).
  friend class TPeerAccess;

  TWinControl* FParent;
  std::unique_ptr<TControlPeer> FPeer;
  std::optional<TFont> FFont;
  std::string FCaption;
  std::string FHint;
  bool FShowHint = false;
  TAnchors FAnchors = akLeft | akTop;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
  const std::vector<TControl*>& Controls() const { return FControls; }

  // The place in the Tab order among the parent's controls that have one, 0 first.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);

protected:
  using TControl::TControl;

private:
  friend class TControl;

  std::vector<TControl*> FControls;
  int FTabOrder = -1; // none: the order of creation
};
