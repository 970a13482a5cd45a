#pragma once
// Standard controls: the label.
#include "toolkit/Controls.h"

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
