#include "toolkit/Forms.h"

#include "toolkit/Menus.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/ModalPeer.h"
#include "toolkit/backend/Screens.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/X11Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

std::vector<TForm*> Existing;

// The main form's window, for a form that belongs to it or is placed by it; none while there is
// no main form, and none for the main form itself.
QWidget* MainFormWidget(const TForm& Form) {
  const TForm* Main = Application->MainForm();
  return Main && Main != &Form ? &WidgetOf(*Main) : nullptr;
}

// A screen reader announces a dialog frame as a dialog, named by its caption (Qt would call the
// plain widget a filler).
QAccessibleInterface* DialogAccessible(const QString& ClassName, QObject* Object) {
  auto* Widget = qobject_cast<QWidget*>(Object);
  if (ClassName != QLatin1String("QWidget") || !Widget || !Widget->isWindow() ||
      Widget->windowType() != Qt::Dialog)
    return nullptr;
  return new QAccessibleWidget(Widget, QAccessible::Dialog);
}

} // namespace

// A top-level QWidget whose every close request takes the form's one close path.
class TFormPeer : public TQtControlPeer {
public:
  explicit TFormPeer(TForm& Form) : TQtControlPeer(new TFormWidget(Form)) {}

  // Outer frame: position and size as the desktop sees the window.
  QRect Geometry() const override { return Widget().frameGeometry(); }

  void SetGeometry(const QRect& Geometry) override {
    const QSize Frame = Widget().frameGeometry().size() - Widget().size();
    Widget().move(Geometry.topLeft());
    SetClientSize(Geometry.size() - Frame);
  }

  void SetText(const std::string& Text) override { Widget().setWindowTitle(ToQString(Text)); }

  // The control that had the focus when the window was last hidden after a modal showing.
  QPointer<QWidget> LastFocus;

  void SetClientSize(const QSize& Size) {
    if (FFixed)
      Widget().setFixedSize(Size);
    else
      Widget().resize(Size);
  }

  // A window that belongs to another is its transient for the window manager, which keeps it
  // above its owner. Qt tells the window manager so only for dialog types, hence the type.
  void BelongTo(QWidget& Owner) {
    Widget().winId();
    Owner.winId();
    Widget().windowHandle()->setTransientParent(Owner.windowHandle());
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

    // Children that have no menu of their own pass right clicks up to here. A right click opens
    // the window's menu at the pointer; the menu key (which the platform turns into a keyboard
    // request) and Shift+F10 at the client area's top-left.
    void contextMenuEvent(QContextMenuEvent* Event) override {
      if (!FForm.PopupMenu())
        return QWidget::contextMenuEvent(Event);
      PopupMenuAt(Event->reason() == QContextMenuEvent::Mouse ? Event->globalPos()
                                                              : mapToGlobal(QPoint(0, 0)));
    }

    void keyPressEvent(QKeyEvent* Event) override {
      if (Event->key() == Qt::Key_F10 && Event->modifiers() == Qt::ShiftModifier &&
          FForm.PopupMenu())
        return PopupMenuAt(mapToGlobal(QPoint(0, 0)));
      if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier &&
          FForm.EscapePressed())
        return;
      if (const std::optional<TShortCut> Key = ShortCutOf(*Event))
        if (Event->isAutoRepeat() ? bool(FForm.OnKeyDown()) : FForm.KeyPressed(*Key))
          return;
      QWidget::keyPressEvent(Event);
    }

  private:
    void PopupMenuAt(const QPoint& At) { FForm.PopupMenu()->Popup(At.x(), At.y()); }

    TForm& FForm;
  };

  bool FFixed = false;
};

TForm::TForm() : TWinControl(nullptr, std::make_unique<TFormPeer>(*this)) {
  static const bool DialogRoleKnown = (QAccessible::installFactory(DialogAccessible), true);
  (void)DialogRoleKnown;
  WidgetOf(*this).setAutoFillBackground(true);
  UpdateWindowFlags();
  Existing.push_back(this);
}

// The children go first, while the window they sit in still stands.
TForm::~TForm() {
  std::erase(Existing, this);
  DestroyComponents();
}

const std::vector<TForm*>& ExistingForms() {
  return Existing;
}

TFormPeer& TForm::FormPeer() const {
  return PeerOf<TFormPeer>(*this);
}

int TForm::ClientWidth() const {
  return WidgetOf(*this).width();
}
int TForm::ClientHeight() const {
  return WidgetOf(*this).height();
}

void TForm::ResizeClient(int Width, int Height) {
  FormPeer().SetClientSize({Width, Height});
}

// A window that is not sizeable is fixed to its size. A dialog shows no icon: an empty one would
// fall back to the program's, so it gets a blank one. Other windows show the program's icon, which
// a null QIcon set here would take away.
void TForm::ApplyBorderStyle() {
  FormPeer().SetFixed(FBorderStyle != bsSizeable);
  QPixmap Blank(16, 16);
  Blank.fill(Qt::transparent);
  WidgetOf(*this).setWindowIcon(FBorderStyle == bsDialog ? QIcon(Blank)
                                                         : QApplication::windowIcon());
}

void TForm::ApplyMinClientSize(int Width, int Height) {
  WidgetOf(*this).setMinimumSize(Width, Height);
}

void TForm::SetColor(TColor Value) {
  FColor = Value;
  FormPeer().SetPaperColor(Value);
}

// A shown window comes to the front and is active afterwards, whichever way it was switched.
void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle)
    return;
  FFormStyle = Value;
  UpdateWindowFlags();
  QWidget& Widget = WidgetOf(*this);
  if (Widget.isVisible()) {
    Widget.raise();
    Widget.activateWindow();
  }
}

// A window of the program is framed as its dialog: the window manager keeps it above the
// program's other windows and gives it no taskbar entry. The sizing frame is the fixed size's
// (ApplyBorderStyle).
void TForm::ApplyWindowFrame(const TWindowFrame& Frame) {
  Qt::WindowFlags Flags = (Frame.OfTheProgram ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint;
  if (Frame.SystemMenu)
    Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (Frame.MinimizeBox)
    Flags |= Qt::WindowMinimizeButtonHint;
  if (Frame.MaximizeBox)
    Flags |= Qt::WindowMaximizeButtonHint;
  if (Frame.StayOnTop)
    Flags |= Qt::WindowStaysOnTopHint;
  FormPeer().SetWindowFlags(Flags);
}

void TForm::Show() {
  QWidget& Widget = WidgetOf(*this);
  QWidget* const Main = MainFormWidget(*this);
  const bool Owned = FPopupMode == pmAuto && Main;
  if (Owned)
    FormPeer().BelongTo(*Main);
  if (!Widget.isVisible()) {
    if (!FPlaced) {
      if (FPosition == poMainFormBeside)
        PlaceBesideMainForm();
      KeepInReach();
    }
    FPlaced = true;
    DispatchEvent(FOnShow, this);
  }
  Widget.show();
  Widget.raise();
  if (Owned)
    Widget.activateWindow();
}

void TForm::Hide() {
  WidgetOf(*this).hide();
}

namespace {

TScreenRect ToScreenRect(const QRect& Rect) {
  return {Rect.left(), Rect.top(), Rect.width(), Rect.height()};
}

} // namespace

// Before the window manager has framed the window, its frame is taken to be the main form's, which
// the same window manager frames the same way; the main form's own, before it is framed, the
// style's title bar and frame width.
void TForm::FrameOnDesktop(TScreenRect& Frame, TScreenRect& Client) const {
  const QWidget& Widget = WidgetOf(*this);
  const auto FrameMargins = [](const QWidget& Window) {
    const QRect Outer = Window.frameGeometry();
    const QRect Inner = Window.geometry();
    return QMargins(Inner.left() - Outer.left(), Inner.top() - Outer.top(),
                    Outer.right() - Inner.right(), Outer.bottom() - Inner.bottom());
  };
  QMargins Margins = FrameMargins(Widget);
  const QWidget* Main = MainFormWidget(*this);
  if (Margins.isNull() && Main)
    Margins = FrameMargins(*Main);
  else if (Margins.isNull()) {
    const int Border = Widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    Margins =
        QMargins(Border, Widget.style()->pixelMetric(QStyle::PM_TitleBarHeight), Border, Border);
  }
  const QPoint Corner = Widget.frameGeometry().topLeft();
  Frame = ToScreenRect(QRect(Corner, Widget.size().grownBy(Margins)));
  Client = ToScreenRect(QRect(Corner + QPoint(Margins.left(), Margins.top()), Widget.size()));
}

bool TForm::MainFormFrame(TScreenRect& Frame, TScreenRect& WorkArea) const {
  const QWidget* Main = MainFormWidget(*this);
  if (!Main)
    return false;
  Frame = ToScreenRect(Main->frameGeometry());
  const QScreen* Screen = Main->screen();
  WorkArea = Screen ? ToScreenRect(Screen->availableGeometry()) : TScreenRect();
  return true;
}

int TForm::DesktopPixels(int Units) const {
  return Units;
}

TScreenRect TForm::PlaceInClient(const TControl& Control) const {
  const QWidget& Widget = WidgetOf(Control);
  return ToScreenRect(QRect(Widget.mapTo(&WidgetOf(*this), QPoint(0, 0)), Widget.size()));
}

std::vector<TScreenRect> ScreenWorkAreas() {
  std::vector<TScreenRect> Areas;
  for (const QScreen* Screen : QGuiApplication::screens())
    Areas.push_back(ToScreenRect(Screen->availableGeometry()));
  return Areas;
}

void TForm::Minimize() {
  WidgetOf(*this).showMinimized();
}

namespace {

// The first control that Tab reaches in Window.
QWidget* FirstTabStop(QWidget& Window) {
  for (QWidget* Candidate = Window.nextInFocusChain(); Candidate && Candidate != &Window;
       Candidate = Candidate->nextInFocusChain())
    if ((Candidate->focusPolicy() & Qt::TabFocus) && Candidate->isVisibleTo(&Window) &&
        Candidate->isEnabled() && Window.isAncestorOf(Candidate))
      return Candidate;
  return nullptr;
}

} // namespace

void SetTransientForMainForm(QWidget& Window) {
  const TForm* Main = Application ? Application->MainForm() : nullptr;
  QWidget* MainWidget = Main ? &WidgetOf(*Main) : nullptr;
  if (MainWidget == &Window)
    return;
  if (!MainWidget || !MainWidget->isVisible()) {
    // Qt names a window when it shows it: the name is taken away once it shows.
    QTimer::singleShot(0, &Window, [&Window] { ForgetTransientFor(Window); });
    return;
  }
  // A child of the main form is its transient already. Asking a child for its platform window
  // would make every control of the main form a platform window of its own.
  if (Window.parentWidget())
    return;
  Window.winId(); // the platform window, made now so that it can be told
  Window.windowHandle()->setTransientParent(MainWidget->windowHandle());
}

namespace {

// Qt's application modality is what refuses the other windows' input here: unlike disabling
// them, it leaves them drawn as they are, and it also refuses the window manager's close. For the
// window manager the window is a modal dialog of the main form (transient for it, so that the two
// are minimized and restored together), and the windows it blocks cannot be dragged meanwhile.
// The loop is a QEventLoop of its own; the other windows' timers and painting go on.
class TQtModalPeer final : public TModalPeer {
public:
  TQtModalPeer(TForm& Form, TFormPeer& Peer) : FForm(Form), FPeer(Peer) {
    if (QWidget* Grabber = QWidget::mouseGrabber())
      Grabber->releaseMouse();
    FActiveBefore = QApplication::activeWindow();
  }

  // The other windows shown are held in place.
  void DisableOthers() override {
    for (TForm* Other : Application->Forms())
      if (QWidget& OtherWidget = WidgetOf(*Other); Other != &FForm && OtherWidget.isVisible()) {
        SetMovable(OtherWidget, false);
        FHeld.emplace_back(&OtherWidget);
      }
    Widget().setWindowModality(Qt::ApplicationModal);
    SetTransientForMainForm(Widget());
  }

  void Activate() override {
    Widget().activateWindow();
    if (FPeer.LastFocus)
      FPeer.LastFocus->setFocus(Qt::OtherFocusReason);
    else if (QWidget* First = FirstTabStop(Widget()))
      First->setFocus(Qt::TabFocusReason);
  }

  // The loop ends at Wake, or when the session ends (which ends every loop).
  bool HandleMessages() override {
    FWoken = false;
    FLoop.exec(QEventLoop::DialogExec);
    return FWoken;
  }

  void Wake() override {
    FWoken = true;
    FLoop.quit();
  }

  void Leave() override { FPeer.LastFocus = Widget().focusWidget(); }

  // Qt takes a new modality only from the next showing: the window has hidden first.
  void Detach() override { Widget().setWindowModality(Qt::NonModal); }

  void ActivatePrevious() override {
    for (const QPointer<QWidget>& OtherWidget : FHeld)
      if (OtherWidget)
        SetMovable(*OtherWidget, true);
    if (FActiveBefore)
      FActiveBefore->activateWindow();
    else if (Application->MainForm())
      WidgetOf(*Application->MainForm()).activateWindow();
  }

private:
  QWidget& Widget() const { return FPeer.Widget(); }

  TForm& FForm;
  TFormPeer& FPeer;
  QPointer<QWidget> FActiveBefore;
  std::vector<QPointer<QWidget>> FHeld; // shown, and so kept in place
  QEventLoop FLoop;
  bool FWoken = false;
};

} // namespace

std::unique_ptr<TModalPeer> TForm::BeginModal() {
  return std::make_unique<TQtModalPeer>(*this, FormPeer());
}
