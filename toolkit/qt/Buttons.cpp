#include "toolkit/Buttons.h"

#include "toolkit/Forms.h"
#include "toolkit/qt/Peers.h"

#include <QToolButton>

// A QToolButton already clicks only on a left-button release over itself, draws itself pressed
// while held and turns the second press of a double click into a press of its own. It must never
// take the focus, and screen readers read its caption as its name.
class TSpeedButtonPeer : public TControlPeer {
public:
  TSpeedButtonPeer(TSpeedButton& Button, QWidget* Parent) : TControlPeer(new QToolButton(Parent)) {
    QToolButton& Tool = static_cast<QToolButton&>(Widget());
    Tool.setFocusPolicy(Qt::NoFocus);
    Tool.setAutoRaise(false);
    Tool.setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(&Tool, &QToolButton::clicked, [&Button] { Button.Click(); });
  }

  void SetText(const QString& Text) override {
    QToolButton& Tool = static_cast<QToolButton&>(Widget());
    Tool.setText(Text);
    Tool.setAccessibleName(Text);
  }
};

TSpeedButton::TSpeedButton(TWinControl& Parent)
    : TControl(&Parent, std::make_unique<TSpeedButtonPeer>(*this, ParentWidget(&Parent))) {}

void TSpeedButton::Click() {
  Application->Dispatch([this] {
    if (FOnClick)
      FOnClick(this);
  });
}
