// The X11 half of a TGlobalKey: a passive grab of the key on the root window, for every
// combination of the lock modifiers, so that it reaches this program whichever window has the
// focus, and no other program. The X server drops a client's grabs when its connection closes,
// so a program that ends in any way, killed included, gives its keys back.
#include "base/Exception.h"
#include "toolkit/backend/GlobalKeyPeer.h"
#include "toolkit/backend/InputStamp.h"
#include "toolkit/qt/ServerTime.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// X's key symbols (X11/keysymdef.h) for the keys of the grammar.
std::uint32_t KeySymbolOf(TKey Key) {
  const auto From = [Key](TKey First, std::uint32_t Symbol) {
    return Symbol + std::uint32_t(Key) - std::uint32_t(First);
  };
  if (Key >= TKey::A && Key <= TKey::Z)
    return From(TKey::A, 'a');
  if (Key >= TKey::D0 && Key <= TKey::D9)
    return From(TKey::D0, '0');
  if (Key >= TKey::F1 && Key <= TKey::F24)
    return From(TKey::F1, 0xffbe);
  if (Key >= TKey::Num0 && Key <= TKey::Num9)
    return From(TKey::Num0, 0xffb0);
  static const std::pair<TKey, std::uint32_t> Named[] = {
      {TKey::Escape, 0xff1b},      {TKey::Tab, 0xff09},         {TKey::Backspace, 0xff08},
      {TKey::Enter, 0xff0d},       {TKey::Space, 0x20},         {TKey::Insert, 0xff63},
      {TKey::Delete, 0xffff},      {TKey::Home, 0xff50},        {TKey::End, 0xff57},
      {TKey::PageUp, 0xff55},      {TKey::PageDown, 0xff56},    {TKey::Left, 0xff51},
      {TKey::Up, 0xff52},          {TKey::Right, 0xff53},       {TKey::Down, 0xff54},
      {TKey::Pause, 0xff13},       {TKey::ScrollLock, 0xff14},  {TKey::NumDivide, 0xffaf},
      {TKey::NumMultiply, 0xffaa}, {TKey::NumSubtract, 0xffad}, {TKey::NumAdd, 0xffab},
      {TKey::NumDecimal, 0xffae},  {TKey::NumEnter, 0xff8d},
  };
  for (const auto& [Known, Symbol] : Named)
    if (Known == Key)
      return Symbol;
  return 0;
}

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return X11 ? X11->connection() : nullptr;
}

struct TKeyboard {
  std::vector<xcb_keycode_t> Codes;     // the key codes that send the symbol
  std::vector<std::uint16_t> LockMasks; // every combination of Caps, Num and Scroll Lock
};

// The key codes whose symbols include Symbol, and the modifier bits the lock keys set.
TKeyboard ReadKeyboard(xcb_connection_t* X, std::uint32_t Symbol) {
  TKeyboard Keyboard;
  const xcb_setup_t* Setup = xcb_get_setup(X);
  const int Count = Setup->max_keycode - Setup->min_keycode + 1;
  const TReply<xcb_get_keyboard_mapping_reply_t> Mapping(
      xcb_get_keyboard_mapping_reply(X, xcb_get_keyboard_mapping(X, Setup->min_keycode, Count),
                                     nullptr),
      &std::free);
  if (!Mapping)
    return Keyboard;
  const xcb_keysym_t* Symbols = xcb_get_keyboard_mapping_keysyms(Mapping.get());
  const int PerCode = Mapping->keysyms_per_keycode;
  std::vector<xcb_keycode_t> NumLock, ScrollLock;
  for (int Index = 0; Index < Count; ++Index)
    for (int Column = 0; Column < PerCode; ++Column) {
      const xcb_keysym_t Sym = Symbols[Index * PerCode + Column];
      const auto Code = static_cast<xcb_keycode_t>(Setup->min_keycode + Index);
      if (Sym == Symbol && (Keyboard.Codes.empty() || Keyboard.Codes.back() != Code))
        Keyboard.Codes.push_back(Code);
      if (Sym == 0xff7f)
        NumLock.push_back(Code);
      if (Sym == 0xff14)
        ScrollLock.push_back(Code);
    }
  std::uint16_t Locks = XCB_MOD_MASK_LOCK;
  const TReply<xcb_get_modifier_mapping_reply_t> Modifiers(
      xcb_get_modifier_mapping_reply(X, xcb_get_modifier_mapping(X), nullptr), &std::free);
  if (Modifiers) {
    const xcb_keycode_t* Codes = xcb_get_modifier_mapping_keycodes(Modifiers.get());
    const int PerModifier = Modifiers->keycodes_per_modifier;
    for (int Modifier = 3; Modifier < 8; ++Modifier) // Mod1 to Mod5
      for (int Column = 0; Column < PerModifier; ++Column) {
        const xcb_keycode_t Code = Codes[Modifier * PerModifier + Column];
        for (const auto* Lock : {&NumLock, &ScrollLock})
          if (Code && std::find(Lock->begin(), Lock->end(), Code) != Lock->end())
            Locks |= std::uint16_t(1u << Modifier);
      }
  }
  // Every subset of the lock bits.
  for (std::uint16_t Subset = Locks;; Subset = std::uint16_t((Subset - 1) & Locks)) {
    Keyboard.LockMasks.push_back(Subset);
    if (Subset == 0)
      break;
  }
  return Keyboard;
}

std::uint16_t ModifiersOf(const TShortCut& Key) {
  return std::uint16_t((Key.Ctrl ? XCB_MOD_MASK_CONTROL : 0) | (Key.Alt ? XCB_MOD_MASK_1 : 0) |
                       (Key.Shift ? XCB_MOD_MASK_SHIFT : 0));
}

class TX11GlobalKey : public TGlobalKeyPeer, public QAbstractNativeEventFilter {
public:
  explicit TX11GlobalKey(TGlobalKey& Owner) : FOwner(Owner), FX(Connection()) {
    const std::string Name = ShortCutText(Owner.Key());
    if (!FX || QGuiApplication::platformName() != "xcb")
      throw Exception("This desktop lets no program take a key for itself (a Wayland session "
                      "without X): " +
                      Name + " cannot be a reading key");
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
    const TKeyboard Keyboard = ReadKeyboard(FX, KeySymbolOf(Owner.Key().Key));
    if (Keyboard.Codes.empty())
      throw Exception("The keyboard has no key " + Name);
    FCode = Keyboard.Codes.front();
    FModifiers = ModifiersOf(Owner.Key());
    FLockMasks = Keyboard.LockMasks;
    std::vector<xcb_void_cookie_t> Grabs;
    for (const std::uint16_t Locks : FLockMasks)
      Grabs.push_back(xcb_grab_key_checked(FX, 0, FRoot, std::uint16_t(FModifiers | Locks), FCode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool Refused = false;
    for (const xcb_void_cookie_t Grab : Grabs)
      if (const TReply<xcb_generic_error_t> Error(xcb_request_check(FX, Grab), &std::free); Error)
        Refused = true;
    if (Refused) {
      Ungrab();
      throw Exception(Name + " is held by another program: it cannot be a reading key until that "
                             "program lets it go");
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~TX11GlobalKey() override {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    Ungrab();
  }

  // A held key repeats: for each repeat the X server sends a release and a press with one time
  // stamp (or, with detectable auto-repeat, a press alone while the key is down). Neither is a
  // new press, and no hand lets a key go and presses it again within the same millisecond.
  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
    if (Type != "xcb_generic_event_t")
      return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const int Kind = Event->response_type & 0x7f;
    if (Kind != XCB_KEY_PRESS && Kind != XCB_KEY_RELEASE)
      return false;
    const auto* Key = reinterpret_cast<const xcb_key_press_event_t*>(Event);
    if (Key->event != FRoot || Key->detail != FCode)
      return false;
    if (Kind == XCB_KEY_PRESS &&
        (Key->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT)) != FModifiers)
      return false; // the same key with other modifiers: another reading key's
    if (Kind == XCB_KEY_RELEASE) {
      FDown = false;
      FReleasedAt = Key->time;
      return true;
    }
    const bool Repeat = FDown || (FReleasedAt && *FReleasedAt == Key->time);
    FDown = true;
    if (Repeat)
      return true;
    const TInputStampScope Press(ServerEventInstant(Key->time));
    FOwner.Pressed();
    return true;
  }

private:
  void Ungrab() {
    for (const std::uint16_t Locks : FLockMasks)
      xcb_ungrab_key(FX, FCode, FRoot, std::uint16_t(FModifiers | Locks));
    xcb_flush(FX);
  }

  TGlobalKey& FOwner;
  xcb_connection_t* FX;
  xcb_window_t FRoot = 0;
  xcb_keycode_t FCode = 0;
  std::uint16_t FModifiers = 0;
  std::vector<std::uint16_t> FLockMasks;
  bool FDown = false;
  std::optional<xcb_timestamp_t> FReleasedAt; // the server time of the key's last release
};

} // namespace

std::unique_ptr<TGlobalKeyPeer> TakeGlobalKey(TGlobalKey& Owner) {
  return std::make_unique<TX11GlobalKey>(Owner);
}
