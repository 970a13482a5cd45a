// The standard controls' duties that need no widget library: a check box's click runs OnClick
// through the dispatch.
#include "toolkit/StdCtrls.h"

#include "toolkit/backend/Dispatch.h"

void TCheckBox::Click() {
  DispatchEvent(FOnClick, this);
}
