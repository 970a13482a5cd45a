#pragma once
// Standard controls: the label, the memo, the one-line edit box, the drop-down list and the check
// box.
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

class TEditPeer;

// A one-line text box the user can edit. Tab moves the focus on, and coming in with Tab selects
// the whole text; Enter and Esc are the form's. OnChange runs after each change the user makes
// (typing, deleting, pasting); setting Text from the program changes the text alone.
class TEdit : public TWinControl {
public:
  explicit TEdit(TWinControl& Parent);

  std::string Text() const;
  void SetText(const std::string& Value);

  // The longest text the user can type, in characters; 0: no limit.
  void SetMaxLength(int Value);

  // The name a screen reader announces the box by (on Windows the label before it names it).
  void SetAccessibleName(const std::string& Value);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // A change as the user makes it: OnChange through the application's dispatch.
  void Change();

private:
  TEditPeer& EditPeer() const;
  TNotifyEvent FOnChange;
};

class TComboBoxPeer;

// A drop-down list of fixed texts, one of them chosen (csDropDownList): a click opens the list,
// the arrow keys choose while it has the focus. OnChange runs after the user chooses another
// entry; setting ItemIndex from the program changes the choice alone.
class TComboBox : public TWinControl {
public:
  explicit TComboBox(TWinControl& Parent);

  std::vector<std::string> Items() const { return FItems; }
  void SetItems(const std::vector<std::string>& Value);

  // The chosen entry, -1 for none; a value out of range chooses none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The chosen entry's text, empty for none.
  std::string Text() const;

  void SetAccessibleName(const std::string& Value);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // A choice as the user makes it: OnChange through the application's dispatch.
  void Change();

private:
  TComboBoxPeer& ComboBoxPeer() const;
  std::vector<std::string> FItems;
  TNotifyEvent FOnChange;
};
