#include "toolkit/Menus.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/qt/Peers.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace {

// The caption as Qt shows it, with "&" before its access key; a "&" of the caption itself stays a
// plain character. Taken holds the keys of the earlier entries, upper case.
QString WithAccessKey(const QString& Caption, QSet<QChar>& Taken) {
  QString Text = Caption;
  Text.replace(QLatin1Char('&'), QLatin1String("&&"));
  for (qsizetype Index = 0; Index < Text.size(); ++Index) {
    const QChar Key = Text[Index].toUpper();
    if (Text[Index].isLetterOrNumber() && !Taken.contains(Key)) {
      Taken.insert(Key);
      Text.insert(Index, QLatin1Char('&'));
      break;
    }
  }
  return Text;
}

} // namespace

// An entry shows its check mark only while checked, so a plain entry has no empty box beside it.
// Qt toggles a checkable action by itself when it is chosen; the item's own state is put back
// each time the menu opens.
class TMenuItemPeer {
public:
  QAction& Action() { return FAction; }

  void ShowChecked(bool Checked) {
    FAction.setCheckable(Checked);
    FAction.setChecked(Checked);
  }

private:
  QAction FAction;
};

TMenuItem::TMenuItem() : FPeer(std::make_unique<TMenuItemPeer>()) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetName(const std::string& Value) {
  TComponent::SetName(Value);
  FPeer->Action().setObjectName(ToQString(Value));
}

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  FPeer->ShowChecked(Value);
}

void TMenuItem::Click() {
  DispatchEvent(FOnClick, this);
}

class TPopupMenuPeer {
public:
  QMenu& Menu() { return FMenu; }

  // The window's shortcuts live as long as the menu; Qt deletes them with the window first.
  void Listen(QWidget& Window, const std::string& Key, TMenuItem& Item) {
    auto* ShortCut = new QShortcut(QKeySequence(ToQString(Key)), &Window);
    ShortCut->setContext(Qt::WindowShortcut);
    QObject::connect(ShortCut, &QShortcut::activated, [&Item] { Item.Click(); });
    FShortCuts.push_back(ShortCut);
  }
  ~TPopupMenuPeer() {
    for (const QPointer<QShortcut>& ShortCut : FShortCuts)
      delete ShortCut.data();
  }

private:
  QMenu FMenu;
  std::vector<QPointer<QShortcut>> FShortCuts;
};

TPopupMenu::TPopupMenu() : FPeer(std::make_unique<TPopupMenuPeer>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetName(const std::string& Value) {
  TComponent::SetName(Value);
  FPeer->Menu().setObjectName(ToQString(Value));
}

void TPopupMenu::Add(TMenuItem& Item) {
  FItems.push_back(&Item);
  FPeer->Menu().addAction(&Item.Peer().Action());
}

// The menu's own loop ends before the command runs, so a command that opens a dialog does not
// run inside the menu. A menu moved through with the arrow keys keeps the application's keyboard
// focus after it has gone, and the menu key's request would go to it, hidden, from then on: the
// focus is taken from it.
void TPopupMenu::Popup(int X, int Y) {
  QSet<QChar> Taken;
  for (TMenuItem* Item : FItems) {
    QAction& Action = Item->Peer().Action();
    Action.setSeparator(Item->Caption() == "-");
    if (Action.isSeparator())
      continue;
    // Text after a tab is the menu's shortcut column; the key itself is the window's (below).
    const QString ShortCut = ToQString(Item->ShortCut());
    Action.setText(WithAccessKey(ToQString(Item->Caption()), Taken) +
                   (ShortCut.isEmpty() ? QString() : QLatin1Char('\t') + ShortCut));
    Item->Peer().ShowChecked(Item->Checked());
  }
  QMenu& Menu = FPeer->Menu();
  QAction* Chosen = Menu.exec(QPoint(X, Y));
  if (QWidget* Focus = QApplication::focusWidget(); Focus && Focus->window() == &Menu)
    Focus->clearFocus();
  const auto Found = std::find_if(FItems.begin(), FItems.end(), [Chosen](TMenuItem* Item) {
    return &Item->Peer().Action() == Chosen;
  });
  if (Found != FItems.end())
    (*Found)->Click();
}

void TPopupMenu::ListenForShortCuts(TForm& Window) {
  for (TMenuItem* Item : FItems)
    if (!Item->ShortCut().empty())
      FPeer->Listen(Window.Peer().Widget(), Item->ShortCut(), *Item);
}
