// The references the program is measured against, started the same way: an empty Qt Widgets
// window of the same client size, the floor that Qt itself sets; and, with --with-text, the same
// window with a label and a tool button in the program's fonts. An empty window never loads
// fontconfig or a face; any window with text does, so what the program costs beyond the second
// reference is the program's own.
#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.setFixedSize(288, 319);
  if (app.arguments().contains(QStringLiteral("--with-text"))) {
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPixelSize(32);
    serif.setBold(true);
    auto* button = new QToolButton(&window);
    button->setGeometry(8, 8, 120, 100);
    button->setFont(serif);
    button->setText(QStringLiteral("Start"));
    (new QLabel(QStringLiteral("Date:"), &window))->move(28, 144);
  }
  window.show();
  return app.exec();
}
