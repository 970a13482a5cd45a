// SetThreadDescription is looked up at run time: the cross build's headers may not declare it, and
// a system without it leaves the thread unnamed.
#include "platform/ThreadName.h"

#include "platform/win32/WideText.h"

#include <windows.h>

void NameThisThread(const char* Name) {
  using TSetThreadDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto Set = reinterpret_cast<TSetThreadDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (Set)
    Set(GetCurrentThread(), Widen(Name).c_str());
}
