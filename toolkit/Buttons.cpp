// The buttons' duties that need no widget library: a click runs OnClick through the dispatch.
#include "toolkit/Buttons.h"

#include "toolkit/backend/Dispatch.h"

void TBitBtn::Click() {
  DispatchEvent(FOnClick, this);
}

void TSpeedButton::Click() {
  DispatchEvent(FOnClick, this);
}
