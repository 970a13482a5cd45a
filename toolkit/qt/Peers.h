#pragma once
// The Qt half of the toolkit's controls. Each toolkit class owns one peer; nothing outside
// toolkit/qt/ sees these types.
#include "toolkit/Graphics.h"
#include "toolkit/ShortCut.h"
#include "toolkit/backend/ControlPeer.h"
#include "toolkit/qt/TestDriver.h"

#include <QImage>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TForm;
class TAnchorKeeper;

QString ToQString(const std::string& Text);

// Qt's key for each key of the grammar (toolkit/ShortCut.h), and the key of a key event; none for
// a key the grammar does not name.
QKeyCombination QtKeyOf(TKey Key);
std::optional<TShortCut> ShortCutOf(const QKeyEvent& Event);
// An RGB colour as it stands, no scheme applied.
QColor FromTColor(TColor Color);
QFont ToQFont(const TFont& Font);
// Every pixel of Image as the current scheme shows it; under Normal the image itself.
QImage ShownImage(const QImage& Image);

// Holds the control's widget. The widget is deleted with the peer unless Qt has already deleted
// it with its parent. A kind of widget differs in its Geometry (a form's is its outer frame), in
// SetGeometry (a label sizes itself), in SetText and in its colours.
class TQtControlPeer : public virtual TControlPeer {
public:
  explicit TQtControlPeer(QWidget* Widget);
  ~TQtControlPeer() override;
  TQtControlPeer(const TQtControlPeer&) = delete;
  TQtControlPeer& operator=(const TQtControlPeer&) = delete;

  QWidget& Widget() const { return *FWidget; }

  void Attach(TControl&) override {}
  void SetName(const std::string& Name) override;
  TBounds Bounds() const final;
  void SetBounds(const TBounds& Bounds) final;
  void SetAnchors(TAnchors Anchors) override;
  void TakeAnchorDistances() override;
  bool Shown() const override;
  void SetShown(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetText(const std::string&) override {} // controls that show no text ignore it
  void SetFont(const TFont& Font) override;
  void SetHint(const std::string& Hint) override;
  void FollowInTabOrder(TControlPeer* Previous) override;

  virtual QRect Geometry() const;
  virtual void SetGeometry(const QRect& Geometry);
  // The colours the control was given: its text's and, for a window, its background's. Every
  // other palette role comes from the parent, and in the end from the application's palette.
  void SetInkColor(TColor Color);
  void SetPaperColor(TColor Color);
  // Gives the widget its colours again as the current scheme shows them.
  virtual void ApplyColors();

private:
  QPointer<QWidget> FWidget;
  std::unique_ptr<TAnchorKeeper> FAnchorKeeper;
  std::optional<TColor> FInkColor;
  std::optional<TColor> FPaperColor;
};

// A control's peer; its widget is WidgetOf (toolkit/qt/TestDriver.h).
TQtControlPeer& QtPeer(const TControl& Control);

// Where a child control's widget goes.
QWidget* ParentWidget(const TControl* Parent);

// Every form that exists now, those still being made included, in the order of their making.
const std::vector<TForm*>& ExistingForms();

// Makes Window, a dialog that has no parent or has the main form as parent, transient for the
// main form while that shows, for none otherwise: the window manager keeps it above the main
// form and minimizes and restores the two together. Called before the window shows.
void SetTransientForMainForm(QWidget& Window);
