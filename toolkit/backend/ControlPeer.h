#pragma once
// For the backends: what a control asks of its backend's half, one abstract peer for every
// control and one more for each kind that needs more of the system. The control keeps its
// properties and decides (toolkit/Controls.cpp, StdCtrls.cpp ...); the peer only puts them on the
// system's window. A backend derives its peer of a kind from the kind's interface and from its own
// peer of every control (both derive virtually from TControlPeer), and makes it in the function
// New...Peer below. Forms do not include it.
#include "toolkit/Anchors.h"
#include "toolkit/Bounds.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/Controls.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Graphics.h"

#include <memory>
#include <string>
#include <vector>

class TLabel;
class TMemo;
class TEdit;
class TComboBox;
class TCheckBox;
class TListView;
class TPaintBox;
class TMark;
class TPanel;
class TBevel;
class TSpeedButton;
class TBitBtn;

class TControlPeer {
public:
  virtual ~TControlPeer() = default;

  // Called once by TControl's constructor, once the control has joined its parent.
  virtual void Attach(TControl& Control) = 0;
  // How tests and the desktop's tools find the control (toolkit/Controls.h: SetName); raises
  // Exception where the system cannot tell it from another control of its window.
  virtual void SetName(const std::string& Name) = 0;

  // In the layout units of the parent's client area; a form's are its outer frame's, in desktop
  // pixels.
  virtual TBounds Bounds() const = 0;
  virtual void SetBounds(const TBounds& Bounds) = 0;
  // Keeps the control's distances to the anchored edges of its parent as the parent resizes; the
  // distances are taken now and at every TakeAnchorDistances.
  virtual void SetAnchors(TAnchors Anchors) = 0;
  virtual void TakeAnchorDistances() = 0;

  // The control's own flag: a child counts as shown inside a hidden window.
  virtual bool Shown() const = 0;
  virtual void SetShown(bool Value) = 0;
  // A disabled control, and every control of a disabled window, takes no input.
  virtual void SetEnabled(bool Value) = 0;

  // The caption, for the kinds that show one; the others ignore it.
  virtual void SetText(const std::string& Text) = 0;
  // The control's own font; its children that keep their parent's font show it too.
  virtual void SetFont(const TFont& Font) = 0;
  // The hint as it shows now: empty while ShowHint is off.
  virtual void SetHint(const std::string& Hint) = 0;
  // Tab reaches the control right after Previous (nullptr: before every sibling).
  virtual void FollowInTabOrder(TControlPeer* Previous) = 0;
};

class TPeerAccess {
public:
  static TControlPeer& Of(const TControl& Control) { return *Control.FPeer; }
};

// A control's peer, as the abstract peer or as the class Peer the backend made it of.
inline TControlPeer& PeerOf(const TControl& Control) {
  return TPeerAccess::Of(Control);
}
template <class TPeer> TPeer& PeerOf(const TControl& Control) {
  return dynamic_cast<TPeer&>(TPeerAccess::Of(Control));
}

// Makes the peer of a control of a kind that asks nothing more than TControlPeer of its system.
std::unique_ptr<TControlPeer> NewSpeedButtonPeer(TSpeedButton& Button, TWinControl& Parent);
std::unique_ptr<TControlPeer> NewBitBtnPeer(TBitBtn& Button, TWinControl& Parent);

// A label measures its text while AutoSize is on, its left and top kept.
class TLabelPeer : public virtual TControlPeer {
public:
  virtual void SetAutoSize(bool Value) = 0;
};
std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel& Label, TWinControl& Parent);

// The memo's text by lines, as toolkit/StdCtrls.h says.
class TMemoPeer : public virtual TControlPeer {
public:
  virtual std::vector<std::string> Lines() const = 0;
  virtual void SetLines(const std::vector<std::string>& Lines) = 0;
  virtual void SetAccessibleName(const std::string& Name) = 0;
  virtual void SetScrollBar(bool Value) = 0;
};
std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo& Memo, TWinControl& Parent);

// The one-line box's text; the user's changes reach TEdit::Change, the program's do not.
class TEditPeer : public virtual TControlPeer {
public:
  virtual std::string Text() const = 0;
  virtual void SetEditText(const std::string& Text) = 0;
  virtual void SetMaxLength(int Characters) = 0; // 0: the system's largest
  virtual void SetAccessibleName(const std::string& Name) = 0;
};
std::unique_ptr<TEditPeer> NewEditPeer(TEdit& Edit, TWinControl& Parent);

// The drop-down list's entries and choice (-1: none, an index in range otherwise); the user's
// choices reach TComboBox::Change, the program's do not.
class TComboBoxPeer : public virtual TControlPeer {
public:
  virtual void SetItems(const std::vector<std::string>& Items) = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int Index) = 0;
  virtual void SetAccessibleName(const std::string& Name) = 0;
};
std::unique_ptr<TComboBoxPeer> NewComboBoxPeer(TComboBox& Box, TWinControl& Parent);

// The check box's mark; the user's clicks reach TCheckBox::Click after the mark has turned over.
class TCheckBoxPeer : public virtual TControlPeer {
public:
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool Value) = 0;
};
std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox& Box, TWinControl& Parent);

// The panel's edge.
class TPanelPeer : public virtual TControlPeer {
public:
  virtual void SetBevelOuter(TBevelCut Value) = 0;
};
std::unique_ptr<TPanelPeer> NewPanelPeer(TPanel& Panel, TWinControl& Parent);

// The bevel's edge, raised or lowered.
class TBevelPeer : public virtual TControlPeer {
public:
  virtual void SetRaised(bool Raised) = 0;
};
std::unique_ptr<TBevelPeer> NewBevelPeer(TBevel& Bevel, TWinControl& Parent);

// The mark draws Symbol in Color from the next paint on.
class TMarkPeer : public virtual TControlPeer {
public:
  virtual void ShowSymbol(TMarkSymbol Symbol, TColor Color) = 0;
  virtual void SetAccessibleName(const std::string& Name) = 0;
};
std::unique_ptr<TMarkPeer> NewMarkPeer(TMark& Mark, TWinControl& Parent);

// What the canvas draws with while its box paints, in colours as they are shown (TCanvas has
// applied the scheme); out of a paint each call raises Exception.
class TCanvasPeer {
public:
  virtual ~TCanvasPeer() = default;
  virtual void SetBrushColor(TColor Shown) = 0;
  virtual void SetPenColor(TColor Shown) = 0;
  virtual void FillRect(int Left, int Top, int Right, int Bottom) = 0;
  virtual void Rectangle(int Left, int Top, int Right, int Bottom) = 0;
  virtual void Ellipse(int Left, int Top, int Right, int Bottom) = 0;
  virtual void MoveTo(int X, int Y) = 0;
  virtual void LineTo(int X, int Y) = 0;
};

// The paint box's system half: its painting runs TPaintBox::Paint with the canvas peer drawing,
// its clicks TPaintBox::Click.
class TPaintBoxPeer : public virtual TControlPeer {
public:
  virtual TCanvasPeer& CanvasPeer() = 0;
  virtual void Invalidate() = 0;
  virtual void Present() = 0;
  virtual void SetAccessibleName(const std::string& Name) = 0;
};
std::unique_ptr<TPaintBoxPeer> NewPaintBoxPeer(TPaintBox& Box, TWinControl& Parent);

// The list view's system half. The system holds the count, the selection and the rows in view,
// and asks the list for each cell's text (TListView::CellText, which the peer may call as a
// friend of the list).
class TListViewPeer : public virtual TControlPeer {
public:
  // The count and every row anew, no selection.
  virtual void ShowAllRowsAnew() = 0;
  // Count rows were added before Index: the selection, the focused row and the rows in view stay
  // with their rows; the last row stays in view when it was.
  virtual void ShowRowsInserted(int Index, int Count) = 0;
  virtual void ShowTextsChanged() = 0;
  virtual void ShowColumns() = 0;
  virtual void SetMultiSelect(bool Value) = 0;
  virtual TIndexRanges Selection() const = 0;
  virtual void Select(int Index) = 0; // -1: none
  virtual void MakeVisible(int Index) = 0;
  virtual void SetAccessibleName(const std::string& Name) = 0;

  // The text of a cell as the list has it.
  static const std::string& CellText(const TListView& List, int Row, int Column) {
    return List.CellText(Row, Column);
  }
};
std::unique_ptr<TListViewPeer> NewListViewPeer(TListView& List, TWinControl& Parent);
