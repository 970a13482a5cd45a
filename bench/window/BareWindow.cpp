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
  QApplication App(argc, argv);
  QWidget Window;
  Window.setWindowTitle(QStringLiteral("Bare Qt window"));
  Window.setFixedSize(288, 319);
  if (App.arguments().contains(QStringLiteral("--with-text"))) {
    QFont Serif(QStringLiteral("Liberation Serif"));
    Serif.setPixelSize(32);
    Serif.setBold(true);
    auto* Button = new QToolButton(&Window);
    Button->setGeometry(8, 8, 120, 100);
    Button->setFont(Serif);
    Button->setText(QStringLiteral("Start"));
    (new QLabel(QStringLiteral("Date:"), &Window))->move(28, 144);
  }
  Window.show();
  return App.exec();
}
