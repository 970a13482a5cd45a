// The popup menu's Qt half: a QMenu made from the entries at each opening, and QShortcuts.
#include "toolkit/Forms.h"
#include "toolkit/backend/MenuPeer.h"
#include "toolkit/qt/Peers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

#include <utility>
#include <vector>

// The keypad's keys carry Qt's keypad modifier.
QKeyCombination QtKeyOf(TKey Key) {
  const auto From = [Key](TKey First, Qt::Key QtFirst) {
    return Qt::Key(int(QtFirst) + int(Key) - int(First));
  };
  const auto Keypad = [](Qt::Key Base) { return QKeyCombination(Qt::KeypadModifier, Base); };
  if (Key >= TKey::A && Key <= TKey::Z)
    return From(TKey::A, Qt::Key_A);
  if (Key >= TKey::D0 && Key <= TKey::D9)
    return From(TKey::D0, Qt::Key_0);
  if (Key >= TKey::F1 && Key <= TKey::F24)
    return From(TKey::F1, Qt::Key_F1);
  if (Key >= TKey::Num0 && Key <= TKey::Num9)
    return Keypad(From(TKey::Num0, Qt::Key_0));
  static const std::pair<TKey, QKeyCombination> Named[] = {
      {TKey::Escape, Qt::Key_Escape},
      {TKey::Tab, Qt::Key_Tab},
      {TKey::Backspace, Qt::Key_Backspace},
      {TKey::Enter, Qt::Key_Return},
      {TKey::Space, Qt::Key_Space},
      {TKey::Insert, Qt::Key_Insert},
      {TKey::Delete, Qt::Key_Delete},
      {TKey::Home, Qt::Key_Home},
      {TKey::End, Qt::Key_End},
      {TKey::PageUp, Qt::Key_PageUp},
      {TKey::PageDown, Qt::Key_PageDown},
      {TKey::Left, Qt::Key_Left},
      {TKey::Up, Qt::Key_Up},
      {TKey::Right, Qt::Key_Right},
      {TKey::Down, Qt::Key_Down},
      {TKey::Pause, Qt::Key_Pause},
      {TKey::ScrollLock, Qt::Key_ScrollLock},
      {TKey::NumDivide, Keypad(Qt::Key_Slash)},
      {TKey::NumMultiply, Keypad(Qt::Key_Asterisk)},
      {TKey::NumSubtract, Keypad(Qt::Key_Minus)},
      {TKey::NumAdd, Keypad(Qt::Key_Plus)},
      {TKey::NumDecimal, Keypad(Qt::Key_Period)},
      {TKey::NumEnter, Keypad(Qt::Key_Enter)},
  };
  for (const auto& [Known, System] : Named)
    if (Known == Key)
      return System;
  return Qt::Key_unknown;
}

std::optional<TShortCut> ShortCutOf(const QKeyEvent& Event) {
  const Qt::KeyboardModifiers Modifiers = Event.modifiers();
  const QKeyCombination Pressed(Modifiers & Qt::KeypadModifier, Qt::Key(Event.key()));
  for (auto Key = int(FirstKey); Key <= int(LastKey); ++Key)
    if (QtKeyOf(TKey(Key)) == Pressed)
      return TShortCut{.Key = TKey(Key),
                       .Ctrl = Modifiers.testFlag(Qt::ControlModifier),
                       .Alt = Modifiers.testFlag(Qt::AltModifier),
                       .Shift = Modifiers.testFlag(Qt::ShiftModifier)};
  return std::nullopt;
}

namespace {

QKeySequence KeySequenceOf(const TShortCut& Key) {
  QKeyCombination Combination = QtKeyOf(Key.Key);
  Qt::KeyboardModifiers Modifiers = Combination.keyboardModifiers();
  if (Key.Ctrl)
    Modifiers |= Qt::ControlModifier;
  if (Key.Alt)
    Modifiers |= Qt::AltModifier;
  if (Key.Shift)
    Modifiers |= Qt::ShiftModifier;
  return QKeySequence(QKeyCombination(Modifiers, Combination.key()));
}

// A lock key in the active window. Qt's shortcuts never match a lock key, so Scroll Lock is
// caught on its way to whichever control of the window has the focus.
class TLockKeyListener : public QObject {
public:
  TLockKeyListener(QWidget& Window, QKeyCombination Key, std::function<void()> Chosen)
      : QObject(&Window), FWindow(Window), FKey(Key), FChosen(std::move(Chosen)) {
    qApp->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType() ||
        static_cast<QWidget*>(Watched)->window() != &FWindow || !FWindow.isActiveWindow())
      return false;
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const Qt::KeyboardModifiers Asked =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier;
    if (Key->key() != FKey.key() || (Key->modifiers() & Asked) != FKey.keyboardModifiers())
      return false;
    FChosen();
    return true;
  }

private:
  QWidget& FWindow;
  QKeyCombination FKey;
  std::function<void()> FChosen;
};

// An entry shows its check mark only while checked, so a plain entry has no empty box beside it.
class TQtPopupMenuPeer : public TPopupMenuPeer {
public:
  ~TQtPopupMenuPeer() override {
    for (const QPointer<QObject>& Listener : FListeners)
      delete Listener.data();
  }

  // The menu's own loop ends before the command runs, so a command that opens a dialog does not
  // run inside the menu. A menu moved through with the arrow keys keeps the application's
  // keyboard focus after it has gone, and the menu key's request would go to it, hidden, from
  // then on: the focus is taken from it.
  std::optional<std::size_t> Track(const std::vector<TMenuEntry>& Entries, int X, int Y) override {
    FMenu.clear();
    std::vector<QAction*> Actions;
    for (const TMenuEntry& Entry : Entries) {
      // Text after a tab is the menu's shortcut column; the key itself is the window's.
      QAction* Action = FMenu.addAction(
          ToQString(Entry.Caption) +
          (Entry.ShortCut.empty() ? QString() : QLatin1Char('\t') + ToQString(Entry.ShortCut)));
      Action->setObjectName(ToQString(Entry.Name));
      Action->setSeparator(Entry.Separator);
      Action->setCheckable(Entry.Checked);
      Action->setChecked(Entry.Checked);
      Action->setEnabled(Entry.Enabled);
      Actions.push_back(Action);
    }
    QAction* Chosen = FMenu.exec(QPoint(X, Y));
    if (QWidget* Focus = QApplication::focusWidget(); Focus && Focus->window() == &FMenu)
      Focus->clearFocus();
    for (std::size_t Index = 0; Index < Actions.size(); ++Index)
      if (Actions[Index] == Chosen && Entries[Index].Enabled)
        return Index;
    return std::nullopt;
  }

  // The window's shortcuts live as long as the menu; Qt deletes them with the window first.
  void Listen(TForm& Window, const TShortCut& Key, std::function<void()> Chosen) override {
    QWidget& Widget = WidgetOf(Window);
    const QKeySequence Sequence = KeySequenceOf(Key);
    if (Key.Key == TKey::ScrollLock) {
      FListeners.push_back(new TLockKeyListener(Widget, Sequence[0], std::move(Chosen)));
      return;
    }
    auto* ShortCut = new QShortcut(Sequence, &Widget);
    ShortCut->setContext(Qt::WindowShortcut);
    QObject::connect(ShortCut, &QShortcut::activated, std::move(Chosen));
    FListeners.push_back(ShortCut);
  }

private:
  QMenu FMenu;
  std::vector<QPointer<QObject>> FListeners;
};

} // namespace

std::unique_ptr<TPopupMenuPeer> NewPopupMenuPeer() {
  return std::make_unique<TQtPopupMenuPeer>();
}
