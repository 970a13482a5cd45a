#include "toolkit/Buttons.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/qt/Peers.h"

#include <QKeyEvent>
#include <QPushButton>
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
  DispatchEvent(FOnClick, this);
}

// A QPushButton clicks on Space by itself; Enter clicks only default buttons, so the button takes
// it here. It is never made a default button.
class TBitBtnPeer : public TControlPeer {
public:
  TBitBtnPeer(TBitBtn& Button, QWidget* Parent) : TControlPeer(new TBitBtnWidget(Parent)) {
    QPushButton& Push = static_cast<QPushButton&>(Widget());
    Push.setAutoDefault(false);
    Push.setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&Push, &QPushButton::clicked, [&Button] { Button.Click(); });
  }

  void SetText(const QString& Text) override { static_cast<QPushButton&>(Widget()).setText(Text); }

private:
  class TBitBtnWidget : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* Event) override {
      if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
          !Event->isAutoRepeat())
        return click();
      QPushButton::keyPressEvent(Event);
    }
  };
};

TBitBtn::TBitBtn(TWinControl& Parent)
    : TWinControl(&Parent, std::make_unique<TBitBtnPeer>(*this, ParentWidget(&Parent))) {}

void TBitBtn::Click() {
  DispatchEvent(FOnClick, this);
}
