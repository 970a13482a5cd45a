#include "toolkit/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>

// On X11 Qt owns the CLIPBOARD selection while the program runs and, when the application object
// goes, asks a running clipboard manager to take the text over (the SAVE_TARGETS request).
std::string TClipboard::AsText() const {
  return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

void TClipboard::SetAsText(const std::string& Value) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(Value), QClipboard::Clipboard);
}

TClipboard* Clipboard() {
  static TClipboard TheClipboard;
  return &TheClipboard;
}
