#pragma once
// Watches for the toolkit's error box while it lives: each box that comes up modally is recorded
// and answered with its OK button, as a user would.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

struct TErrorBoxSeen {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type ButtonCount = 0;
  bool OkButton = false;
};

class TErrorBoxProbe {
public:
  // OnBox, when given, runs while the box is up, before it is answered.
  explicit TErrorBoxProbe(std::function<void()> OnBox = {}) : FOnBox(std::move(OnBox)) {
    QObject::connect(&FPoll, &QTimer::timeout, [this] { Answer(); });
    FPoll.start(10);
  }

  const std::vector<TErrorBoxSeen>& Boxes() const { return FBoxes; }

private:
  void Answer() {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible() || Box == FAnswering)
      return;
    FAnswering = Box;
    FBoxes.push_back({Box->windowTitle(), Box->text(), Box->icon(), Box->buttons().size(),
                      Box->button(QMessageBox::Ok) != nullptr});
    if (FOnBox)
      FOnBox();
    if (QAbstractButton* Ok = Box->button(QMessageBox::Ok))
      Ok->click();
    FAnswering = nullptr;
  }

  std::function<void()> FOnBox;
  std::vector<TErrorBoxSeen> FBoxes;
  QMessageBox* FAnswering = nullptr;
  QTimer FPoll;
};
