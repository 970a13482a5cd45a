#include "toolkit/Menus.h"
#include "toolkit/backend/FormPeer.h"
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

namespace {

TScreenRect ToScreenRect(const QRect& Rect) {
  return {Rect.left(), Rect.top(), Rect.width(), Rect.height()};
}

// A top-level QWidget whose every close request takes the form's one close path.
class TQtFormPeer : public TQtControlPeer, public TFormPeer {
public:
  explicit TQtFormPeer(TForm& Form) : TQtControlPeer(new TFormWidget(Form)), FForm(Form) {
    static const bool DialogRoleKnown = (QAccessible::installFactory(DialogAccessible), true);
    (void)DialogRoleKnown;
    Widget().setAutoFillBackground(true);
    Existing.push_back(&Form);
  }
  ~TQtFormPeer() override { std::erase(Existing, &FForm); }

  // Outer frame: position and size as the desktop sees the window.
  QRect Geometry() const override { return Widget().frameGeometry(); }

  void SetGeometry(const QRect& Geometry) override {
    const QSize Frame = Widget().frameGeometry().size() - Widget().size();
    Widget().move(Geometry.topLeft());
    SetClientSize(Geometry.size() - Frame);
  }

  void SetText(const std::string& Text) override { Widget().setWindowTitle(ToQString(Text)); }

  int ClientWidth() const override { return Widget().width(); }
  int ClientHeight() const override { return Widget().height(); }
  void SetClientSize(int Width, int Height) override { SetClientSize(QSize(Width, Height)); }
  void SetMinClientSize(int Width, int Height) override { Widget().setMinimumSize(Width, Height); }

  // A window that is not sizeable is fixed to its size. A dialog shows no icon: an empty one would
  // fall back to the program's, so it gets a blank one. Other windows show the program's icon,
  // which a null QIcon set here would take away.
  void ApplyBorderStyle(TFormBorderStyle Style) override {
    SetFixed(Style != bsSizeable);
    QPixmap Blank(16, 16);
    Blank.fill(Qt::transparent);
    Widget().setWindowIcon(Style == bsDialog ? QIcon(Blank) : QApplication::windowIcon());
  }

  // A window of the program is framed as its dialog: the window manager keeps it above the
  // program's other windows and gives it no taskbar entry. The sizing frame is the fixed size's
  // (ApplyBorderStyle).
  void ApplyWindowFrame(const TWindowFrame& Frame) override {
    Qt::WindowFlags Flags = (Frame.OfTheProgram ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Frame.SystemMenu)
      Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (Frame.MinimizeBox)
      Flags |= Qt::WindowMinimizeButtonHint;
    if (Frame.MaximizeBox)
      Flags |= Qt::WindowMaximizeButtonHint;
    if (Frame.StayOnTop)
      Flags |= Qt::WindowStaysOnTopHint;
    SetWindowFlags(Flags);
  }

  void SetColor(TColor Color) override { SetPaperColor(Color); }

  bool Showing() const override { return Widget().isVisible(); }

  // A window that belongs to another is its transient for the window manager, which keeps it
  // above its owner. Qt tells the window manager so only for dialog types, hence the type.
  void BelongTo(const TForm& Main) override {
    QWidget& Owner = WidgetOf(Main);
    Widget().winId();
    Owner.winId();
    Widget().windowHandle()->setTransientParent(Owner.windowHandle());
  }

  void ShowInFront(bool Activate) override {
    Widget().show();
    Widget().raise();
    if (Activate)
      Widget().activateWindow();
  }

  void BringToFront() override {
    if (Widget().isVisible()) {
      Widget().raise();
      Widget().activateWindow();
    }
  }

  void Hide() override { Widget().hide(); }
  void Minimize() override { Widget().showMinimized(); }
  std::unique_ptr<TModalPeer> BeginModal() override;

  // Before the window manager has framed the window, its frame is taken to be the main form's,
  // which the same window manager frames the same way; the main form's own, before it is framed,
  // the style's title bar and frame width.
  void FrameOnDesktop(TScreenRect& Frame, TScreenRect& Client) const override {
    const QWidget& Widget = this->Widget();
    const auto FrameMargins = [](const QWidget& Window) {
      const QRect Outer = Window.frameGeometry();
      const QRect Inner = Window.geometry();
      return QMargins(Inner.left() - Outer.left(), Inner.top() - Outer.top(),
                      Outer.right() - Inner.right(), Outer.bottom() - Inner.bottom());
    };
    QMargins Margins = FrameMargins(Widget);
    const QWidget* Main = MainFormWidget(FForm);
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

  void FrameAndWorkArea(TScreenRect& Frame, TScreenRect& WorkArea) const override {
    Frame = ToScreenRect(Widget().frameGeometry());
    const QScreen* Screen = Widget().screen();
    WorkArea = Screen ? ToScreenRect(Screen->availableGeometry()) : TScreenRect();
  }

  TScreenRect PlaceInClient(const TControl& Control) const override {
    const QWidget& Placed = WidgetOf(Control);
    return ToScreenRect(QRect(Placed.mapTo(&Widget(), QPoint(0, 0)), Placed.size()));
  }

  // Qt scales the layout to the screen's density by itself.
  int DesktopPixels(int Units) const override { return Units; }

  // The control that had the focus when the window was last hidden after a modal showing.
  QPointer<QWidget> LastFocus;

private:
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

  TForm& FForm;
  bool FFixed = false;
};

} // namespace

const std::vector<TForm*>& ExistingForms() {
  return Existing;
}

std::vector<TScreenRect> ScreenWorkAreas() {
  std::vector<TScreenRect> Areas;
  for (const QScreen* Screen : QGuiApplication::screens())
    Areas.push_back(ToScreenRect(Screen->availableGeometry()));
  return Areas;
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
  TQtModalPeer(TForm& Form, TQtFormPeer& Peer) : FForm(Form), FPeer(Peer) {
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
  TQtFormPeer& FPeer;
  QPointer<QWidget> FActiveBefore;
  std::vector<QPointer<QWidget>> FHeld; // shown, and so kept in place
  QEventLoop FLoop;
  bool FWoken = false;
};

} // namespace

std::unique_ptr<TModalPeer> TQtFormPeer::BeginModal() {
  return std::make_unique<TQtModalPeer>(FForm, *this);
}

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Form) {
  return std::make_unique<TQtFormPeer>(Form);
}
