#include "toolkit/Clipbrd.h"

#include "toolkit/qt/Peers.h"

#include <QClipboard>
#include <QGuiApplication>

std::string TClipboard::AsText() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void TClipboard::SetAsText(const std::string& Value) {
  QGuiApplication::clipboard()->setText(ToQString(Value));
}

TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}
