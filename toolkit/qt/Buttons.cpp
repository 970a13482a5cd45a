#include "toolkit/Buttons.h"

#include "toolkit/backend/InputStamp.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/ServerTime.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

// A QToolButton already clicks only on a left-button release over itself, draws itself pressed
// while held and turns the second press of a double click into a press of its own. It must never
// take the focus, and screen readers read its caption as its name. The click's handler runs with
// the release's instant as the server stamped it.
class TSpeedButtonPeer : public TQtControlPeer {
public:
  TSpeedButtonPeer(TSpeedButton& Button, QWidget* Parent)
      : TQtControlPeer(new TToolWidget(Parent)) {
    TToolWidget& Tool = static_cast<TToolWidget&>(Widget());
    Tool.setFocusPolicy(Qt::NoFocus);
    Tool.setAutoRaise(false);
    Tool.setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(&Tool, &QToolButton::clicked, [&Button, &Tool] {
      const TInputStampScope Release(Tool.Release());
      Button.Click();
    });
  }

  void SetText(const std::string& Text) override {
    QToolButton& Tool = static_cast<QToolButton&>(Widget());
    Tool.setText(ToQString(Text));
    Tool.setAccessibleName(ToQString(Text));
  }

private:
  class TToolWidget : public QToolButton {
  public:
    using QToolButton::QToolButton;
    // The instant of the release that is being handled; none for a click without one (a screen
    // reader's press).
    const std::optional<TInputStampScope::TTime>& Release() const { return FRelease; }

  protected:
    void mouseReleaseEvent(QMouseEvent* Event) override {
      FRelease = ServerEventInstant(static_cast<std::uint32_t>(Event->timestamp()));
      QToolButton::mouseReleaseEvent(Event);
      FRelease.reset();
    }

  private:
    std::optional<TInputStampScope::TTime> FRelease;
  };
};

std::unique_ptr<TControlPeer> NewSpeedButtonPeer(TSpeedButton& Button, TWinControl& Parent) {
  return std::make_unique<TSpeedButtonPeer>(Button, ParentWidget(&Parent));
}

// A QPushButton clicks on Space by itself; Enter clicks only default buttons, so the button takes
// it here. It is never made a default button.
class TBitBtnPeer : public TQtControlPeer {
public:
  TBitBtnPeer(TBitBtn& Button, QWidget* Parent) : TQtControlPeer(new TBitBtnWidget(Parent)) {
    QPushButton& Push = static_cast<QPushButton&>(Widget());
    Push.setAutoDefault(false);
    Push.setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&Push, &QPushButton::clicked, [&Button] { Button.Click(); });
  }

  void SetText(const std::string& Text) override {
    static_cast<QPushButton&>(Widget()).setText(ToQString(Text));
  }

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

std::unique_ptr<TControlPeer> NewBitBtnPeer(TBitBtn& Button, TWinControl& Parent) {
  return std::make_unique<TBitBtnPeer>(Button, ParentWidget(&Parent));
}
