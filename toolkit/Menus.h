#pragma once
// Menus: the popup menu and its items.
#include "toolkit/Classes.h"

#include <memory>
#include <string>
#include <vector>

class TForm;
class TMenuItemPeer;
class TPopupMenuPeer;

// One entry of a menu: its caption, its check mark and its command. The caption "-" makes the
// entry a separator line.
class TMenuItem : public TComponent {
public:
  TMenuItem();
  ~TMenuItem() override;

  void SetName(const std::string& Value) override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // A key that chooses the entry while its menu is closed, written as "Ctrl+C"; shown beside the
  // caption. Empty: none.
  const std::string& ShortCut() const { return FShortCut; }
  void SetShortCut(const std::string& Value) { FShortCut = Value; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // The entry chosen: OnClick through the application's dispatch.
  void Click();

  // For the backend only.
  TMenuItemPeer& Peer() const { return *FPeer; }

private:
  std::unique_ptr<TMenuItemPeer> FPeer;
  std::string FCaption;
  bool FChecked = false;
  std::string FShortCut;
  TNotifyEvent FOnClick;
};

// A context menu. Each caption gets its access key when the menu opens: the first of its letters
// and digits that no earlier entry has taken.
class TPopupMenu : public TComponent {
public:
  TPopupMenu();
  ~TPopupMenu() override;

  void SetName(const std::string& Value) override;

  // The items in menu order; the form owns them.
  const std::vector<TMenuItem*>& Items() const { return FItems; }
  void Add(TMenuItem& Item);

  // Opens the menu with its top-left corner at X, Y on the desktop and returns once it has
  // closed; the chosen entry's Click runs after the menu has gone. Esc or a click outside chooses
  // nothing.
  void Popup(int X, int Y);

  // From now on the shortcut keys of the items (as they are now) choose them while Window is the
  // active window, through the same Click as the menu.
  void ListenForShortCuts(TForm& Window);

private:
  std::unique_ptr<TPopupMenuPeer> FPeer;
  std::vector<TMenuItem*> FItems;
};
