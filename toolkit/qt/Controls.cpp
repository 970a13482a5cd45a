#include "toolkit/Controls.h"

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
TControlPeer::TControlPeer(QWidget* Widget) : FWidget(Widget) {
  if (!Widget->isWindow())
    Widget->show();
}

TControlPeer::~TControlPeer() {
  FAnchorKeeper.reset();
  delete FWidget.data();
}

void TControlPeer::SetAnchors(unsigned Anchors) {
  FAnchorKeeper.reset();
  if (FollowsParent(Anchors) && FWidget && FWidget->parentWidget() && !FWidget->isWindow())
    FAnchorKeeper = std::make_unique<TAnchorKeeper>(*FWidget, Anchors);
}

void TControlPeer::TakeAnchorDistances() {
  if (FAnchorKeeper)
    FAnchorKeeper->TakeDistances();
}

QRect TControlPeer::Bounds() const {
  return FWidget->geometry();
}

void TControlPeer::SetBounds(const QRect& Bounds) {
  FWidget->setGeometry(Bounds);
}

// The font and its colour; Qt hands both on to the children that keep their parent's font.
void TControlPeer::SetFont(const TFont& Font) {
  FWidget->setFont(ToQFont(Font));
  SetInkColor(Font.Color);
}

void TControlPeer::SetInkColor(TColor Color) {
  FInkColor = Color;
  ApplyColors();
}

void TControlPeer::SetPaperColor(TColor Color) {
  FPaperColor = Color;
  ApplyColors();
}

void TControlPeer::ApplyColors() {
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
  return Parent ? &Parent->Peer().Widget() : nullptr;
}

TControl::TControl(TWinControl* Parent, std::unique_ptr<TControlPeer> Peer)
    : FParent(Parent), FPeer(std::move(Peer)) {
  if (FParent)
    FParent->FControls.push_back(this);
}

TControl::~TControl() {
  if (FParent)
    std::erase(FParent->FControls, this);
}

void TControl::SetName(const std::string& Value) {
  TComponent::SetName(Value);
  FPeer->Widget().setObjectName(ToQString(Value));
}

int TControl::Left() const {
  return FPeer->Bounds().left();
}
int TControl::Top() const {
  return FPeer->Bounds().top();
}
int TControl::Width() const {
  return FPeer->Bounds().width();
}
int TControl::Height() const {
  return FPeer->Bounds().height();
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  FPeer->SetBounds(
      QRect(WithinCoordinates(Left, Width), WithinCoordinates(Top, Height), Width, Height));
  FPeer->TakeAnchorDistances();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  FPeer->SetAnchors(Value);
}

// A control's own flag: a child counts as visible inside a hidden window, as it will show with it.
bool TControl::Visible() const {
  return !FPeer->Widget().isHidden();
}

void TControl::SetVisible(bool Value) {
  FPeer->Widget().setVisible(Value);
}

void TControl::SetFont(const TFont& Value) {
  FFont = Value;
  FPeer->SetFont(Value);
}

void TControl::SetHint(const std::string& Value) {
  FHint = Value;
  FPeer->Widget().setToolTip(FShowHint ? ToQString(FHint) : QString());
}

void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  SetHint(FHint);
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FCaption)
    return;
  FCaption = Value;
  FPeer->SetText(ToQString(Value));
}

// Qt's Tab chain follows the order of creation; the siblings with a TabOrder are put in its order.
void TWinControl::ApplyTabOrder(const std::vector<TWinControl*>& Ordered) {
  for (std::size_t Index = 1; Index < Ordered.size(); ++Index)
    QWidget::setTabOrder(&Ordered[Index - 1]->Peer().Widget(), &Ordered[Index]->Peer().Widget());
}
