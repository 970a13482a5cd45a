// The controls' duties that need no widget library: the font a control inherits, the Tab order
// among siblings (which the backend's ApplyTabOrder puts on the system's windows), and moving an
// edge.
#include "toolkit/Controls.h"

#include <algorithm>

// Without a font of its own a control takes its parent's.
const TFont& TControl::Font() const {
  static const TFont Default;
  if (FFont)
    return *FFont;
  return FParent ? FParent->Font() : Default;
}

void TWinControl::SetTabOrder(int Value) {
  FTabOrder = Value;
  if (!Parent())
    return;
  std::vector<TWinControl*> Ordered;
  for (TControl* Sibling : Parent()->Controls())
    if (auto* Control = dynamic_cast<TWinControl*>(Sibling); Control && Control->FTabOrder >= 0)
      Ordered.push_back(Control);
  std::stable_sort(Ordered.begin(), Ordered.end(), [](const TWinControl* A, const TWinControl* B) {
    return A->FTabOrder < B->FTabOrder;
  });
  ApplyTabOrder(Ordered);
}

void TControl::SetLeft(int Value) {
  SetBounds(Value, Top(), Width(), Height());
}

void TControl::SetTop(int Value) {
  SetBounds(Left(), Value, Width(), Height());
}
