// The second reference: the bare window plus what any window with text pays for, a label and a
// tool button in the program's fonts. It loads fontconfig, the faces and the glyph caches, which
// the empty window never touches; what the program costs beyond it is the program's own.
#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Qt window with text"));
  window.setFixedSize(288, 319);
  QFont serif(QStringLiteral("Liberation Serif"));
  serif.setPixelSize(32);
  serif.setBold(true);
  QToolButton button(&window);
  button.setGeometry(8, 8, 120, 100);
  button.setFont(serif);
  button.setText(QStringLiteral("Start"));
  QLabel label(QStringLiteral("Date:"), &window);
  label.move(28, 144);
  window.show();
  return app.exec();
}
