#pragma once
// Finding the program's windows by their forms' names, and clicking a control at its centre as
// the window system delivers a click.
#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

// The top-level widget named Name (a form's name), or nullptr.
inline QWidget* FindTopLevel(const QString& Name) {
  for (QWidget* Widget : QApplication::topLevelWidgets())
    if (Widget->objectName() == Name)
      return Widget;
  return nullptr;
}

// The top-level widget named Name; throws when there is none.
inline QWidget& TopLevel(const QString& Name) {
  if (QWidget* Widget = FindTopLevel(Name))
    return *Widget;
  throw std::logic_error("no window " + Name.toStdString());
}

// The centre of Control, in the coordinates of its top-level Window.
inline QPoint CentreOf(QWidget& Window, const QWidget& Control) {
  return Control.mapTo(&Window, Control.rect().center());
}

// A click at the centre of Control, delivered to its top-level Window's platform window.
inline void ClickCentre(QWidget& Window, const QWidget& Control,
                        Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mouseClick(Window.windowHandle(), Button, {}, CentreOf(Window, Control));
}
