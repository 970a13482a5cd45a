#pragma once
// Standard controls: the label, the memo and the check box.
#include "toolkit/Controls.h"

#include <string>
#include <vector>

class TLabelPeer;

// A text on its parent's colour. With AutoSize (the default) its width and height follow the
// text in its font and its left edge stays put; an empty label keeps the width of one space.
class TLabel : public TControl {
public:
  explicit TLabel(TWinControl& Parent);

  using TControl::Caption;
  using TControl::SetCaption;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

private:
  TLabelPeer& LabelPeer() const;
  bool FAutoSize = true;
};

class TMemoPeer;

// A multi-line text box the user can edit. Lines wider than the box wrap at spaces; it has no
// scroll bars unless given one and scrolls to follow the insertion point. Enter starts a new line,
// Tab moves the focus on; a right click opens the platform's editing menu. The selection shows only
// while the box has the focus.
class TMemo : public TWinControl {
public:
  explicit TMemo(TWinControl& Parent);

  // The text by lines. Setting them loads them one by one, each followed by a line break, and
  // leaves the insertion point at the end and the first line in view (the view follows the
  // insertion point from its next move on); a final line break starts no line of its own.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& Value);

  // The name a screen reader announces the box by.
  void SetAccessibleName(const std::string& Value);

  // A vertical scroll bar, for a text longer than the box; none at first.
  void SetScrollBar(bool Value);

private:
  TMemoPeer& MemoPeer() const;
};

class TCheckBoxPeer;

// A box with a check mark and its caption beside it. A click with the left mouse button, or Space
// while it has the focus, turns the mark over and then runs OnClick. Setting Checked from the
// program changes the mark alone: OnClick runs only for the user's clicks. Screen readers read
// the caption as its name and the mark as its state.
class TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TWinControl& Parent);

  using TControl::Caption;
  using TControl::SetCaption;

  bool Checked() const;
  void SetChecked(bool Value);

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // A click as the mouse or the keyboard gives it, after the mark has turned over: OnClick
  // through the application's dispatch.
  void Click();

private:
  TCheckBoxPeer& CheckBoxPeer() const;
  TNotifyEvent FOnClick;
};
