// The standard controls' duties that need no widget library: what each keeps, and a check box's
// click through the dispatch. Their peers (toolkit/backend/ControlPeer.h) show them.
#include "toolkit/StdCtrls.h"

#include "toolkit/backend/ControlPeer.h"
#include "toolkit/backend/Dispatch.h"

TLabel::TLabel(TWinControl& Parent) : TControl(&Parent, NewLabelPeer(*this, Parent)) {}

TLabelPeer& TLabel::LabelPeer() const {
  return PeerOf<TLabelPeer>(*this);
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  LabelPeer().SetAutoSize(Value);
}

TMemo::TMemo(TWinControl& Parent) : TWinControl(&Parent, NewMemoPeer(*this, Parent)) {}

TMemoPeer& TMemo::MemoPeer() const {
  return PeerOf<TMemoPeer>(*this);
}

std::vector<std::string> TMemo::Lines() const {
  return MemoPeer().Lines();
}

void TMemo::SetLines(const std::vector<std::string>& Value) {
  MemoPeer().SetLines(Value);
}

void TMemo::SetAccessibleName(const std::string& Value) {
  MemoPeer().SetAccessibleName(Value);
}

void TMemo::SetScrollBar(bool Value) {
  MemoPeer().SetScrollBar(Value);
}

TCheckBox::TCheckBox(TWinControl& Parent) : TWinControl(&Parent, NewCheckBoxPeer(*this, Parent)) {}

TCheckBoxPeer& TCheckBox::CheckBoxPeer() const {
  return PeerOf<TCheckBoxPeer>(*this);
}

bool TCheckBox::Checked() const {
  return CheckBoxPeer().Checked();
}

void TCheckBox::SetChecked(bool Value) {
  CheckBoxPeer().SetChecked(Value);
}

void TCheckBox::Click() {
  DispatchEvent(FOnClick, this);
}
