#include "toolkit/Forms.h"

#include "toolkit/qt/Peers.h"

#include <QCloseEvent>
#include <QWindow>

// A top-level QWidget whose every close request takes the form's one close path.
class TFormPeer : public TControlPeer {
public:
  explicit TFormPeer(TForm& Form) : TControlPeer(new TFormWidget(Form)) {}

  // Outer frame: position and size as the desktop sees the window.
  QRect Bounds() const override { return Widget().frameGeometry(); }

  void SetBounds(const QRect& Bounds) override {
    const QSize Frame = Widget().frameGeometry().size() - Widget().size();
    Widget().move(Bounds.topLeft());
    SetClientSize(Bounds.size() - Frame);
  }

  void SetText(const QString& Text) override { Widget().setWindowTitle(Text); }

  void SetClientSize(const QSize& Size) {
    if (FFixed)
      Widget().setFixedSize(Size);
    else
      Widget().resize(Size);
  }

  void SetFixed(bool Fixed) {
    FFixed = Fixed;
    if (!Fixed) {
      Widget().setMinimumSize(0, 0);
      Widget().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    SetClientSize(Widget().size());
  }

  // On a window the platform already knows, the flags go to its QWindow, which switches a mapped
  // window in place (on X11 stay-on-top is _NET_WM_STATE_ABOVE); QWidget::setWindowFlags would
  // hide it. The widget is told the same flags so that both agree.
  void SetWindowFlags(Qt::WindowFlags Flags) {
    if (QWindow* Window = Widget().windowHandle()) {
      Window->setFlags(Flags);
      Widget().overrideWindowFlags(Flags);
    } else {
      Widget().setWindowFlags(Flags);
    }
  }

private:
  class TFormWidget : public QWidget {
  public:
    explicit TFormWidget(TForm& Form) : FForm(Form) {}

  protected:
    // Close button, Alt+F4, the window menu and the taskbar all arrive here. The form decides
    // what happens; Qt itself never closes the window.
    void closeEvent(QCloseEvent* Event) override {
      Event->ignore();
      FForm.Close();
    }

  private:
    TForm& FForm;
  };

  bool FFixed = false;
};

TForm::TForm() : TWinControl(nullptr, std::make_unique<TFormPeer>(*this)) {
  Peer().Widget().setAutoFillBackground(true);
  UpdateWindowFlags();
}

// The children go first, while the window they sit in still stands.
TForm::~TForm() {
  DestroyComponents();
}

TFormPeer& TForm::FormPeer() const {
  return static_cast<TFormPeer&>(Peer());
}

int TForm::ClientWidth() const {
  return Peer().Widget().width();
}
int TForm::ClientHeight() const {
  return Peer().Widget().height();
}

void TForm::SetClientWidth(int Value) {
  FormPeer().SetClientSize({Value, ClientHeight()});
}
void TForm::SetClientHeight(int Value) {
  FormPeer().SetClientSize({ClientWidth(), Value});
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  FormPeer().SetFixed(Value == bsSingle);
  UpdateWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  FBorderIcons = Value;
  UpdateWindowFlags();
}

void TForm::SetColor(TColor Value) {
  FColor = Value;
  QWidget& Widget = Peer().Widget();
  QPalette Palette = Widget.palette();
  Palette.setColor(QPalette::Window, ToQColor(Value));
  Widget.setPalette(Palette);
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle)
    return;
  FFormStyle = Value;
  UpdateWindowFlags();
}

void TForm::SetTopMostSuspended(bool Suspended) {
  if (Suspended == FTopMostSuspended)
    return;
  FTopMostSuspended = Suspended;
  UpdateWindowFlags();
}

void TForm::UpdateWindowFlags() {
  Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (FBorderIcons & biSystemMenu)
    Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (FBorderIcons & biMinimize)
    Flags |= Qt::WindowMinimizeButtonHint;
  if ((FBorderIcons & biMaximize) && FBorderStyle == bsSizeable)
    Flags |= Qt::WindowMaximizeButtonHint;
  if (FFormStyle == fsStayOnTop && !FTopMostSuspended)
    Flags |= Qt::WindowStaysOnTopHint;
  FormPeer().SetWindowFlags(Flags);
}

void TForm::Show() {
  QWidget& Widget = Peer().Widget();
  Widget.show();
  Widget.raise();
}

void TForm::Hide() {
  Peer().Widget().hide();
}

void TForm::Close() {
  TCloseAction Action = caHide;
  const bool Completed = Application->Dispatch([this, &Action] {
    if (FOnClose)
      FOnClose(this, Action);
  });
  if (!Completed || Action == caNone)
    return;
  if (this == Application->MainForm())
    Application->Terminate();
  else if (Action == caMinimize)
    Peer().Widget().showMinimized();
  else
    Hide();
}

void TForm::DoCreate() {
  Application->Dispatch([this] {
    if (FOnCreate)
      FOnCreate(this);
  });
}
