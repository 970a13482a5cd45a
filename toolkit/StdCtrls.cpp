// The standard controls' duties that need no widget library: what each keeps, and a check box's
// click, an edit box's change and a list's choice through the dispatch. Their peers
// (toolkit/backend/ControlPeer.h) show them.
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

TEdit::TEdit(TWinControl& Parent) : TWinControl(&Parent, NewEditPeer(*this, Parent)) {}

TEditPeer& TEdit::EditPeer() const {
  return PeerOf<TEditPeer>(*this);
}

std::string TEdit::Text() const {
  return EditPeer().Text();
}

void TEdit::SetText(const std::string& Value) {
  EditPeer().SetEditText(Value);
}

void TEdit::SetMaxLength(int Value) {
  EditPeer().SetMaxLength(Value > 0 ? Value : 0);
}

void TEdit::SetAccessibleName(const std::string& Value) {
  EditPeer().SetAccessibleName(Value);
}

void TEdit::Change() {
  DispatchEvent(FOnChange, this);
}

TComboBox::TComboBox(TWinControl& Parent) : TWinControl(&Parent, NewComboBoxPeer(*this, Parent)) {}

TComboBoxPeer& TComboBox::ComboBoxPeer() const {
  return PeerOf<TComboBoxPeer>(*this);
}

void TComboBox::SetItems(const std::vector<std::string>& Value) {
  FItems = Value;
  ComboBoxPeer().SetItems(Value);
}

int TComboBox::ItemIndex() const {
  return ComboBoxPeer().ItemIndex();
}

// Out of range is none, on every backend.
void TComboBox::SetItemIndex(int Value) {
  ComboBoxPeer().SetItemIndex(Value >= 0 && Value < int(FItems.size()) ? Value : -1);
}

std::string TComboBox::Text() const {
  const int Index = ItemIndex();
  return Index < 0 ? std::string() : FItems[std::size_t(Index)];
}

void TComboBox::SetAccessibleName(const std::string& Value) {
  ComboBoxPeer().SetAccessibleName(Value);
}

void TComboBox::Change() {
  DispatchEvent(FOnChange, this);
}
