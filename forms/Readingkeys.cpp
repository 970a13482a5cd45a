#include "forms/Readingkeys.h"

#include "forms/Timeunit.h"
#include "toolkit/FormDescription.h"

TReadingkeysform* Readingkeysform = nullptr;

namespace {

std::string KeyText(const std::optional<TShortCut>& Key) {
  return Key ? ShortCutText(*Key) : "none";
}

} // namespace

TReadingkeysform::TReadingkeysform() {
  LoadDescription(*this, Description());
}

// Each showing starts from the keys in force, the Start key to be chosen first.
void TReadingkeysform::FormShow(TObject*) {
  FStart = Form1->StartKey();
  FStop = Form1->StopKey();
  FStopNext = false;
  Label6->SetCaption("");
  ShowKeys();
}

void TReadingkeysform::FormKeyDown(TObject*, const TShortCut& Key) {
  Label6->SetCaption("Key pressed: " + ShortCutText(Key));
  if (Key == TShortCut{.Key = TKey::Backspace}) {
    FStart.reset();
    FStop.reset();
    FStopNext = false;
    return ShowKeys();
  }
  if (!MayBeReadingKey(Key)) {
    Label6->SetCaption(ShortCutText(Key) +
                       " cannot be a reading key (F1 to F24, Pause, Scroll Lock, the keypad can)");
    return;
  }
  if (FStopNext)
    FStop = Key;
  else {
    FStart = Key;
    FStop.reset();
  }
  FStopNext = !FStopNext;
  ShowKeys();
}

// A key another program holds is refused here: the message shows and the window stays open, so
// the observer can choose another key or none.
void TReadingkeysform::FormClose(TObject*, TCloseAction&) {
  Form1->SetReadingKeys(FStart, FStop);
}

void TReadingkeysform::ShowKeys() {
  if (FStopNext)
    Label1->SetCaption("Press the key for Stop (the same key again: one key for both).");
  else if (FStart && FStop) // chosen, or in force as the window opened
    Label1->SetCaption("Both keys are chosen: press a key to choose the Start key again.");
  else
    Label1->SetCaption("Press the key for Start.");
  Label3->SetCaption(KeyText(FStart));
  Label5->SetCaption(KeyText(FStop));
}
