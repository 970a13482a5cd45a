#include "toolkit/qt/Peers.h"

#include <QEvent>
#include <QObject>

#include <algorithm>
#include <cstdint>

namespace {

// X11 carries positions as 16-bit signed numbers, so a larger one would wrap round to the other
// side of the desktop. An edge is kept where the whole control lies within that range, which also
// keeps the right and bottom edges (left + width - 1) from overflowing.
constexpr std::int64_t CoordinateMin = -32768;
constexpr std::int64_t CoordinateMax = 32767;

int WithinCoordinates(int Edge, int Size) {
  const std::int64_t Highest = std::max(CoordinateMin, CoordinateMax - std::max(Size, 1) + 1);
  return int(std::clamp<std::int64_t>(Edge, CoordinateMin, Highest));
}

} // namespace

// Watches the parent's resizes and moves or sizes the widget so that its distances to the
// anchored edges stay as they were taken (the rule in toolkit/Anchors.cpp).
class TAnchorKeeper : public QObject {
public:
  TAnchorKeeper(QWidget& Widget, unsigned Anchors) : FWidget(Widget), FAnchors(Anchors) {
    Widget.parentWidget()->installEventFilter(this);
    TakeDistances();
  }

  void TakeDistances() {
    const QWidget& Parent = *FWidget.parentWidget();
    FKept = AnchorDistances(Bounds(), Parent.width(), Parent.height());
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize && Watched == FWidget.parentWidget()) {
      const QWidget& Parent = *FWidget.parentWidget();
      const TBounds Followed =
          FollowParent(Bounds(), FAnchors, FKept, Parent.width(), Parent.height());
      FWidget.setGeometry(Followed.Left, Followed.Top, Followed.Width, Followed.Height);
    }
    return false;
  }

private:
  TBounds Bounds() const {
    const QRect Geometry = FWidget.geometry();
    return {Geometry.x(), Geometry.y(), Geometry.width(), Geometry.height()};
  }

  QWidget& FWidget;
  unsigned FAnchors;
  TAnchorDistances FKept;
};

// A child shows with its parent; a window waits for Show.
TQtControlPeer::TQtControlPeer(QWidget* Widget) : FWidget(Widget) {
  if (!Widget->isWindow())
    Widget->show();
}

TQtControlPeer::~TQtControlPeer() {
  FAnchorKeeper.reset();
  delete FWidget.data();
}

TQtControlPeer& QtPeer(const TControl& Control) {
  return PeerOf<TQtControlPeer>(Control);
}

QWidget& WidgetOf(const TControl& Control) {
  return QtPeer(Control).Widget();
}

void TQtControlPeer::SetName(const std::string& Name) {
  FWidget->setObjectName(ToQString(Name));
}

TBounds TQtControlPeer::Bounds() const {
  const QRect Rect = Geometry();
  return {Rect.left(), Rect.top(), Rect.width(), Rect.height()};
}

void TQtControlPeer::SetBounds(const TBounds& Bounds) {
  SetGeometry(QRect(WithinCoordinates(Bounds.Left, Bounds.Width),
                    WithinCoordinates(Bounds.Top, Bounds.Height), Bounds.Width, Bounds.Height));
}

void TQtControlPeer::SetAnchors(TAnchors Anchors) {
  FAnchorKeeper.reset();
  if (FollowsParent(Anchors) && FWidget && FWidget->parentWidget() && !FWidget->isWindow())
    FAnchorKeeper = std::make_unique<TAnchorKeeper>(*FWidget, Anchors);
}

void TQtControlPeer::TakeAnchorDistances() {
  if (FAnchorKeeper)
    FAnchorKeeper->TakeDistances();
}

bool TQtControlPeer::Shown() const {
  return !FWidget->isHidden();
}

void TQtControlPeer::SetShown(bool Value) {
  FWidget->setVisible(Value);
}

void TQtControlPeer::SetEnabled(bool Value) {
  FWidget->setEnabled(Value);
}

QRect TQtControlPeer::Geometry() const {
  return FWidget->geometry();
}

void TQtControlPeer::SetGeometry(const QRect& Geometry) {
  FWidget->setGeometry(Geometry);
}

// The font and its colour; Qt hands both on to the children that keep their parent's font.
void TQtControlPeer::SetFont(const TFont& Font) {
  FWidget->setFont(ToQFont(Font));
  SetInkColor(Font.Color);
}

void TQtControlPeer::SetHint(const std::string& Hint) {
  FWidget->setToolTip(ToQString(Hint));
}

// Qt's Tab chain follows the order of creation; setTabOrder puts one widget right after another.
void TQtControlPeer::FollowInTabOrder(TControlPeer* Previous) {
  if (auto* Before = dynamic_cast<TQtControlPeer*>(Previous))
    QWidget::setTabOrder(&Before->Widget(), FWidget);
}

void TQtControlPeer::SetInkColor(TColor Color) {
  FInkColor = Color;
  ApplyColors();
}

void TQtControlPeer::SetPaperColor(TColor Color) {
  FPaperColor = Color;
  ApplyColors();
}

void TQtControlPeer::ApplyColors() {
  if (!FInkColor && !FPaperColor)
    return;
  QPalette Palette = FWidget->palette();
  if (FInkColor) {
    const QColor Color = ToQColor(*FInkColor);
    Palette.setColor(QPalette::WindowText, Color);
    Palette.setColor(QPalette::ButtonText, Color);
    Palette.setColor(QPalette::Text, Color);
  }
  if (FPaperColor)
    Palette.setColor(QPalette::Window, ToQColor(*FPaperColor));
  FWidget->setPalette(Palette);
}

QWidget* ParentWidget(const TControl* Parent) {
  return Parent ? &WidgetOf(*Parent) : nullptr;
}
