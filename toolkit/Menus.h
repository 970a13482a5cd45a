#pragma once
// Menus: the popup menu and its items.
#include "toolkit/Classes.h"
#include "toolkit/ShortCut.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TPopupMenuPeer;

// One entry of a menu: its caption, its check mark, whether it can be chosen, and its command.
// The caption "-" makes the entry a separator line. Every property may change at any time; the
// menu shows them as they are when it opens.
class TMenuItem : public TComponent {
public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  // A disabled entry shows greyed; neither the menu nor its shortcut key chooses it.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // A key that chooses the entry while its menu is closed, in the grammar of toolkit/ShortCut.h
  // ("Ctrl+C"), shown beside the caption. Empty: none. A text that names no key raises
  // Exception "Unknown key ...", so a form description's fault stops the window being made; the
  // key is kept in the grammar's own spelling.
  const std::string& ShortCut() const { return FShortCut; }
  void SetShortCut(const std::string& Value);
  const std::optional<TShortCut>& ShortCutKey() const { return FShortCutKey; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // The entry chosen: OnClick through the application's dispatch.
  void Click();

private:
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  std::string FShortCut;
  std::optional<TShortCut> FShortCutKey;
  TNotifyEvent FOnClick;
};

// A context menu. Each caption gets its access key when the menu opens: the first of its letters
// and digits that no earlier entry has taken.
class TPopupMenu : public TComponent {
public:
  TPopupMenu();
  ~TPopupMenu() override;

  // The items in menu order; the form owns them.
  const std::vector<TMenuItem*>& Items() const { return FItems; }
  void Add(TMenuItem& Item);

  // Opens the menu with its top-left corner at X, Y on the desktop and returns once it has
  // closed; the chosen entry's Click runs after the menu has gone. Esc or a click outside chooses
  // nothing.
  void Popup(int X, int Y);

  // From now on the shortcut keys of the items (as they are now) choose them while Window is the
  // active window, through the same Click as the menu, while they are enabled.
  void ListenForShortCuts(TForm& Window);

private:
  std::unique_ptr<TPopupMenuPeer> FPeer;
  std::vector<TMenuItem*> FItems;
};

// The caption as a menu shows it, with "&" before its access key and a "&" of the caption itself
// doubled: the first letter or digit whose upper case is not in Taken, which then holds it too.
// Letters are those of ASCII and Latin-1; a caption without a free one gets no access key.
std::string WithAccessKey(std::string_view Caption, std::set<char32_t>& Taken);
// The access key of a caption made by WithAccessKey, upper case; 0 when it has none.
char32_t AccessKeyOf(std::string_view Caption);
