#pragma once
// A key taken from the whole desktop for the program: a foot switch or a hand button that sends a
// key works whichever program has the keyboard focus.
#include "toolkit/Classes.h"
#include "toolkit/ShortCut.h"

#include <memory>
#include <vector>

class TForm;
class TGlobalKeyPeer;

// While it lives, Key (with exactly its modifiers, whatever the lock keys) reaches the program
// alone and no other program, the program's own windows included. Each press runs OnPress through
// the application's dispatch, at the press's instant (InputEventAge); a key held down takes one
// press, and a press while a modal window or the error box shows runs nothing, as a click on the
// main window would not, unless that window was lent the key (LendTo). The key is given back when
// the object goes, and by the system when the program ends in any way.
class TGlobalKey : public TObject {
public:
  // Raises Exception with the reason when the system will not give the key: another program holds
  // it, or the desktop lets no program take keys.
  TGlobalKey(const TShortCut& Key, TNotifyEvent OnPress);
  ~TGlobalKey() override;
  TGlobalKey(const TGlobalKey&) = delete;
  TGlobalKey& operator=(const TGlobalKey&) = delete;

  const TShortCut& Key() const { return FKey; }

  // While Form shows modally in front of every other window (no box over it), a press runs
  // OnPress, at the press's instant as ever, in place of nothing: the window times the key
  // itself. A null Form lends the key to none.
  void LendTo(const TForm* Form, TNotifyEvent OnPress);

  // For the backend: the key went down (not a repeat of a held key).
  void Pressed();

private:
  TShortCut FKey;
  TNotifyEvent FOnPress;
  const TForm* FLentTo = nullptr;
  TNotifyEvent FOnLentPress;
  std::unique_ptr<TGlobalKeyPeer> FPeer;
};

// For tests: while set, keys are taken from a stand-in for the system, which gives every key
// asked for except those Held names (held by another program) and lets the test press them.
void SetGlobalKeysStandIn(bool StandIn, std::vector<TShortCut> Held = {});
// A press of Key on the stand-in, as the system would deliver it; false when no key object holds
// it.
bool PressStandInKey(const TShortCut& Key);
