#pragma once
// The Qt half of the toolkit's controls. Each toolkit class owns one peer; nothing outside
// toolkit/qt/ sees these types.
#include "toolkit/Graphics.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class TControl;
class TAnchorKeeper;

QString ToQString(const std::string& Text);
QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);

// Holds the control's widget. The widget is deleted with the peer unless Qt has already deleted
// it with its parent.
class TControlPeer {
public:
  explicit TControlPeer(QWidget* Widget);
  virtual ~TControlPeer();
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;

  QWidget& Widget() const { return *FWidget; }

  virtual QRect Bounds() const;
  virtual void SetBounds(const QRect& Bounds);
  virtual void SetText(const QString&) {} // controls that show no text ignore it
  virtual void SetFont(const TFont& Font);

  // Keeps the widget's distances to the anchored edges of its parent (toolkit/Controls.h) as the
  // parent resizes; the distances are taken now and at every SetBounds.
  void SetAnchors(unsigned Anchors);
  void TakeAnchorDistances();

private:
  QPointer<QWidget> FWidget;
  std::unique_ptr<TAnchorKeeper> FAnchorKeeper;
};

// Where a child control's widget goes.
QWidget* ParentWidget(const TControl* Parent);

// Makes Window, a dialog that has no parent or has the main form as parent, transient for the
// main form while that shows, for none otherwise: the window manager keeps it above the main
// form and minimizes and restores the two together. Called before the window shows.
void SetTransientForMainForm(QWidget& Window);
