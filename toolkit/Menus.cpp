// The menu's rules that need no widget library: the items' state, the access keys, the entries
// as each opening shows them, the shortcut keys. The backend's TPopupMenuPeer shows the menu.
#include "toolkit/Menus.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/MenuPeer.h"

#include <utility>

namespace {

// One character of UTF-8 text, and how many bytes it took; a malformed byte stands for itself.
std::pair<char32_t, std::size_t> Decode(std::string_view Text) {
  // Text must not be empty, since its first byte is read unchecked; both callers make sure of
  // that.
  const auto Lead = static_cast<unsigned char>(Text[0]);
  const std::size_t Length = Lead < 0x80    ? 1
                             : Lead >= 0xF0 ? 4
                             : Lead >= 0xE0 ? 3
                             : Lead >= 0xC0 ? 2
                                            : 1;
  // A stray continuation byte, or a lead byte whose sequence is cut off by the end of the text,
  // counts as one byte, so the loop in WithAccessKey moves on and substr stays in range.
  if (Length == 1 || Text.size() < Length)
    return {Lead, 1};
  // The shift leaves only the lead byte's payload bits: for the two bytes C3 A9, 0xC3 & 0x1F is 3,
  // and 3 << 6 | 0x29 gives 0xE9.
  char32_t Code = Lead & (0x7F >> Length);
  for (std::size_t Index = 1; Index < Length; ++Index)
    Code = (Code << 6) | (static_cast<unsigned char>(Text[Index]) & 0x3F);
  return {Code, Length};
}

bool IsLetterOrDigit(char32_t Code) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1 letters.
  return (Code >= U'0' && Code <= U'9') || (Code >= U'A' && Code <= U'Z') ||
         (Code >= U'a' && Code <= U'z') ||
         (Code >= 0xC0 && Code <= 0xFF && Code != 0xD7 && Code != 0xF7);
}

char32_t UpperOf(char32_t Code) {
  // 0xDF and 0xFF stay as they are, because their capitals lie outside Latin-1.
  if ((Code >= U'a' && Code <= U'z') || (Code >= 0xE0 && Code <= 0xFE && Code != 0xF7))
    return Code - 0x20;
  return Code;
}

} // namespace

std::string WithAccessKey(std::string_view Caption, std::set<char32_t>& Taken) {
  std::string Text;
  bool Marked = false;
  while (!Caption.empty()) {
    const auto [Code, Length] = Decode(Caption);
    // The insert comes last in the condition, so a caption takes at most one key from Taken and
    // nothing once it is marked. "Copy" then "Close" give "&Copy" and "C&lose".
    if (!Marked && IsLetterOrDigit(Code) && Taken.insert(UpperOf(Code)).second) {
      Text += '&';
      Marked = true;
    }
    Text.append(Caption.substr(0, Length));
    if (Code == U'&')
      Text += '&';
    Caption.remove_prefix(Length);
  }
  return Text;
}

char32_t AccessKeyOf(std::string_view Caption) {
  for (std::size_t Index = 0; Index + 1 < Caption.size(); ++Index)
    if (Caption[Index] == '&') {
      if (Caption[Index + 1] != '&')
        return UpperOf(Decode(Caption.substr(Index + 1)).first);
      // Steps over the second half of a doubled "&", so "R&&&D" yields D.
      ++Index;
    }
  return 0;
}

void TMenuItem::SetShortCut(const std::string& Value) {
  if (Value.empty()) {
    FShortCutKey.reset();
    FShortCut.clear();
    return;
  }
  // Parsing comes first: if it throws, both fields keep their old values.
  FShortCutKey = ParseShortCut(Value);
  FShortCut = ShortCutText(*FShortCutKey);
}

void TMenuItem::Click() {
  DispatchEvent(FOnClick, this);
}

TPopupMenu::TPopupMenu() : FPeer(NewPopupMenuPeer()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem& Item) {
  FItems.push_back(&Item);
}

void TPopupMenu::Popup(int X, int Y) {
  std::vector<TMenuEntry> Entries;
  std::set<char32_t> Taken;
  for (const TMenuItem* Item : FItems) {
    const bool Separator = Item->Caption() == "-";
    const std::string Caption = Separator ? std::string() : WithAccessKey(Item->Caption(), Taken);
    Entries.push_back({.Name = Item->Name(),
                       .Caption = Caption,
                       .AccessKey = AccessKeyOf(Caption),
                       .ShortCut = Separator ? std::string() : Item->ShortCut(),
                       .Separator = Separator,
                       .Checked = !Separator && Item->Checked(),
                       .Enabled = !Separator && Item->Enabled()});
  }
  const std::optional<std::size_t> Chosen = FPeer->Track(Entries, X, Y);
  // Entries holds one element per item in the same order, so the index from Track fits both lists.
  // Separators were entered as not enabled and so are never clicked.
  if (Chosen && *Chosen < FItems.size() && Entries[*Chosen].Enabled)
    FItems[*Chosen]->Click();
}

void TPopupMenu::ListenForShortCuts(TForm& Window) {
  // Which items listen is settled here, but Enabled is read at each key press. The callback keeps
  // a bare pointer, so the item must outlive the listening.
  for (TMenuItem* Item : FItems)
    if (Item->ShortCutKey())
      FPeer->Listen(Window, *Item->ShortCutKey(), [Item] {
        if (Item->Enabled())
          Item->Click();
      });
}
