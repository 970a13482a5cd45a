#pragma once
// Buttons: the speed button and the push button.
#include "toolkit/Controls.h"

// A push button that never takes the keyboard focus. Only the left mouse button clicks: the click
// comes at the release over the button, and a release elsewhere is no click. It is drawn pressed
// while held. The second click of a double click is a click of its own.
class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(TWinControl& Parent);

  using TControl::Caption;
  using TControl::SetCaption;

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // A click as the mouse gives it: OnClick through the application's dispatch.
  void Click();

private:
  TNotifyEvent FOnClick;
};

// A push button that takes the keyboard focus and draws its caption in its own font and colour.
// The left mouse button clicks it, and Space or Enter while it has the focus. It is no window's
// default or cancel button: Enter elsewhere and Esc do not reach it.
class TBitBtn : public TWinControl {
public:
  explicit TBitBtn(TWinControl& Parent);

  using TControl::Caption;
  using TControl::SetCaption;

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

  // A click as the mouse or the keyboard gives it: OnClick through the application's dispatch.
  void Click();

private:
  TNotifyEvent FOnClick;
};
