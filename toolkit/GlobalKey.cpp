#include "toolkit/GlobalKey.h"

#include "toolkit/Forms.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/GlobalKeyPeer.h"

TGlobalKey::TGlobalKey(const TShortCut& Key, TNotifyEvent OnPress)
    : FKey(Key), FOnPress(std::move(OnPress)), FPeer(TakeGlobalKey(*this)) {}

TGlobalKey::~TGlobalKey() = default;

void TGlobalKey::Pressed() {
  if (Application->ModalShowing())
    return;
  DispatchEvent(FOnPress, this);
}
