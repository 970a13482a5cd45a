#pragma once
// Menus: for now the data of the popup menu and its items; showing them is still to come.
#include "toolkit/Classes.h"

#include <string>
#include <vector>

class TMenuItem : public TComponent {
public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

private:
  std::string FCaption;
  bool FChecked = false;
  TNotifyEvent FOnClick;
};

class TPopupMenu : public TComponent {
public:
  // The items in menu order; the form owns them.
  const std::vector<TMenuItem*>& Items() const { return FItems; }
  void Add(TMenuItem& Item) { FItems.push_back(&Item); }

private:
  std::vector<TMenuItem*> FItems;
};
