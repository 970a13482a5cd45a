// The Win32 half of a TGlobalKey: a hot key of the system, registered for a message-only window
// of its own. MOD_NOREPEAT keeps a held key to one WM_HOTKEY; Wine sends one for each repeat, so
// after a press the key's state is also watched until it is let go, and hot keys until then are
// its repeats. The message's time follows the tick count in 10-16 ms steps, too coarse for a
// reading: the press is read when it arrives.
#include "base/Exception.h"
#include "toolkit/backend/GlobalKeyPeer.h"
#include "toolkit/backend/InputStamp.h"
#include "toolkit/win32/Peers.h"

namespace {

constexpr int HotKeyId = 1;
constexpr UINT_PTR ReleaseTimerId = 1;
constexpr UINT ReleasePollMs = 10;

class TWin32GlobalKey : public TGlobalKeyPeer {
public:
  explicit TWin32GlobalKey(TGlobalKey& Owner) : FOwner(Owner) {
    static const ATOM Class = [] {
      WNDCLASSEXW Description{};
      Description.cbSize = sizeof Description;
      Description.lpfnWndProc = WindowProc;
      Description.hInstance = GetModuleHandleW(nullptr);
      Description.lpszClassName = L"VarnettoGlobalKey";
      return RegisterClassExW(&Description);
    }();
    FWindow = CreateWindowExW(0, MAKEINTATOM(Class), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!FWindow)
      throw Exception("The system made no window for the key " + ShortCutText(Owner.Key()));
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const TShortCut& Key = Owner.Key();
    const UINT Modifiers = MOD_NOREPEAT | (Key.Ctrl ? MOD_CONTROL : 0) | (Key.Alt ? MOD_ALT : 0) |
                           (Key.Shift ? MOD_SHIFT : 0);
    FVirtualKey = VirtualKeyOf(Key.Key);
    if (!RegisterHotKey(FWindow, HotKeyId, Modifiers, FVirtualKey)) {
      DestroyWindow(FWindow);
      throw Exception(ShortCutText(Key) + " is held by another program: it cannot be a reading "
                                          "key until that program lets it go");
    }
  }

  ~TWin32GlobalKey() override {
    UnregisterHotKey(FWindow, HotKeyId);
    DestroyWindow(FWindow);
  }

private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    auto* Peer = reinterpret_cast<TWin32GlobalKey*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Peer && Message == WM_HOTKEY) {
      Peer->HotKey();
      return 0;
    }
    if (Peer && Message == WM_TIMER && W == ReleaseTimerId) {
      Peer->WatchRelease();
      return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
  }

  void HotKey() {
    if (FHeld)
      return;
    FHeld = true;
    SetTimer(FWindow, ReleaseTimerId, ReleasePollMs, nullptr);
    const TInputStampScope Press(std::nullopt);
    FOwner.Pressed();
  }

  void WatchRelease() {
    if (GetAsyncKeyState(int(FVirtualKey)) < 0)
      return;
    FHeld = false;
    KillTimer(FWindow, ReleaseTimerId);
  }

  TGlobalKey& FOwner;
  HWND FWindow = nullptr;
  UINT FVirtualKey = 0;
  bool FHeld = false; // pressed, and not let go since
};

} // namespace

std::unique_ptr<TGlobalKeyPeer> TakeGlobalKey(TGlobalKey& Owner) {
  return std::make_unique<TWin32GlobalKey>(Owner);
}
