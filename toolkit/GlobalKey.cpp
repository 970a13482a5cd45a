#include "toolkit/GlobalKey.h"

#include "base/Exception.h"
#include "toolkit/Forms.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/GlobalKeyPeer.h"
#include "toolkit/backend/InputStamp.h"

#include <algorithm>

namespace {

// The stand-in's keys, while a test has it in place.
struct TStandIn {
  bool InPlace = false;
  std::vector<TShortCut> Held;
  std::vector<TGlobalKey*> Taken;
};

TStandIn& StandIn() {
  static TStandIn Keys;
  return Keys;
}

class TStandInKey : public TGlobalKeyPeer {
public:
  explicit TStandInKey(TGlobalKey& Owner) : FOwner(Owner) {
    const std::vector<TShortCut>& Held = StandIn().Held;
    // A refused key throws before it is entered in Taken, so no pointer is left to an object whose
    // construction failed.
    if (std::find(Held.begin(), Held.end(), Owner.Key()) != Held.end())
      throw Exception(ShortCutText(Owner.Key()) + " is held by another program: it cannot be a "
                                                  "reading key until that program lets it go");
    StandIn().Taken.push_back(&Owner);
  }
  ~TStandInKey() override { std::erase(StandIn().Taken, &FOwner); }

private:
  TGlobalKey& FOwner;
};

std::unique_ptr<TGlobalKeyPeer> TakeKey(TGlobalKey& Owner) {
  if (StandIn().InPlace)
    return std::make_unique<TStandInKey>(Owner);
  return TakeGlobalKey(Owner);
}

} // namespace

// FPeer is declared last and so initialised last: TakeKey already reads FKey through the
// half-built object.
TGlobalKey::TGlobalKey(const TShortCut& Key, TNotifyEvent OnPress)
    : FKey(Key), FOnPress(std::move(OnPress)), FPeer(TakeKey(*this)) {}

TGlobalKey::~TGlobalKey() = default;

void TGlobalKey::LendTo(const TForm* Form, TNotifyEvent OnPress) {
  FLentTo = Form;
  FOnLentPress = std::move(OnPress);
}

void TGlobalKey::Pressed() {
  // The null test on FLentTo matters under the error box: ModalInFront is null then and would
  // equal a key lent to none.
  if (!Application->ModalShowing())
    DispatchEvent(FOnPress, this);
  else if (FLentTo && Application->ModalInFront() == FLentTo)
    DispatchEvent(FOnLentPress, this);
}

void SetGlobalKeysStandIn(bool InPlace, std::vector<TShortCut> Held) {
  StandIn().InPlace = InPlace;
  StandIn().Held = std::move(Held);
}

// The stand-in's press has no stamp of its own: the reading is the clock as the test set it.
bool PressStandInKey(const TShortCut& Key) {
  const std::vector<TGlobalKey*>& Taken = StandIn().Taken;
  const auto Found = std::find_if(Taken.begin(), Taken.end(),
                                  [&Key](const TGlobalKey* Taker) { return Taker->Key() == Key; });
  if (Found == Taken.end())
    return false;
  const TInputStampScope Press(std::nullopt);
  (*Found)->Pressed();
  return true;
}
