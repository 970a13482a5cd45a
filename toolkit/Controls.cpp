// The controls' duties that need no widget library: the properties a control keeps, the font it
// inherits, the Tab order among siblings and moving an edge. The backend's peer
// (toolkit/backend/ControlPeer.h) puts each on the system's window.
#include "toolkit/Controls.h"

#include "toolkit/backend/ControlPeer.h"

#include <algorithm>

TControl::TControl(TWinControl* Parent, std::unique_ptr<TControlPeer> Peer)
    : FParent(Parent), FPeer(std::move(Peer)) {
  if (FParent)
    FParent->FControls.push_back(this);
  FPeer->Attach(*this);
}

TControl::~TControl() {
  if (FParent)
    std::erase(FParent->FControls, this);
}

void TControl::SetName(const std::string& Value) {
  TComponent::SetName(Value);
  FPeer->SetName(Value);
}

int TControl::Left() const {
  return FPeer->Bounds().Left;
}
int TControl::Top() const {
  return FPeer->Bounds().Top;
}
int TControl::Width() const {
  return FPeer->Bounds().Width;
}
int TControl::Height() const {
  return FPeer->Bounds().Height;
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  FPeer->SetBounds({Left, Top, Width, Height});
  FPeer->TakeAnchorDistances();
}

void TControl::SetLeft(int Value) {
  SetBounds(Value, Top(), Width(), Height());
}

void TControl::SetTop(int Value) {
  SetBounds(Left(), Value, Width(), Height());
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  FPeer->SetAnchors(Value);
}

bool TControl::Visible() const {
  return FPeer->Shown();
}

void TControl::SetVisible(bool Value) {
  FPeer->SetShown(Value);
}

// Without a font of its own a control takes its parent's.
const TFont& TControl::Font() const {
  static const TFont Default;
  if (FFont)
    return *FFont;
  return FParent ? FParent->Font() : Default;
}

void TControl::SetFont(const TFont& Value) {
  FFont = Value;
  FPeer->SetFont(Value);
}

void TControl::SetHint(const std::string& Value) {
  FHint = Value;
  FPeer->SetHint(FShowHint ? FHint : std::string());
}

void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  SetHint(FHint);
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FCaption)
    return;
  FCaption = Value;
  FPeer->SetText(Value);
}

// The siblings with a TabOrder follow one another in its order, the first before every sibling.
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
  TControlPeer* Previous = nullptr;
  for (TWinControl* Control : Ordered) {
    Control->FPeer->FollowInTabOrder(Previous);
    Previous = Control->FPeer.get();
  }
}
