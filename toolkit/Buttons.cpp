// The buttons' duties that need no widget library: a click runs OnClick through the dispatch.
#include "toolkit/Buttons.h"

#include "toolkit/backend/ControlPeer.h"
#include "toolkit/backend/Dispatch.h"

TSpeedButton::TSpeedButton(TWinControl& Parent)
    : TControl(&Parent, NewSpeedButtonPeer(*this, Parent)) {}

TBitBtn::TBitBtn(TWinControl& Parent) : TWinControl(&Parent, NewBitBtnPeer(*this, Parent)) {}

void TBitBtn::Click() {
  DispatchEvent(FOnClick, this);
}

void TSpeedButton::Click() {
  DispatchEvent(FOnClick, this);
}
