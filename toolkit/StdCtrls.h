#pragma once
// Standard controls: the label and the memo.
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
// scroll bars and scrolls only to follow the insertion point. Enter starts a new line, Tab moves
// the focus on; a right click opens the platform's editing menu. The selection shows only while
// the box has the focus.
class TMemo : public TWinControl {
public:
  explicit TMemo(TWinControl& Parent);

  // The text by lines. Setting them loads them one by one, each followed by a line break, and
  // leaves the insertion point at the end; a final line break starts no line of its own.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& Value);

  // The name a screen reader announces the box by.
  void SetAccessibleName(const std::string& Value);

private:
  TMemoPeer& MemoPeer() const;
};
