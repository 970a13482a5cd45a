// The reference the program is measured against: an empty Qt Widgets window of the same client
// size, started the same way. Whatever this costs is the floor that Qt itself sets.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.setFixedSize(288, 319);
  window.show();
  return app.exec();
}
