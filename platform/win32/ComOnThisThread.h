#pragma once
// COM on the calling thread for as long as the object lives: the sound and speech outputs' worker
// threads each make one first and let it go last, after the system's objects they used. Never the
// GUI thread's.
#include <windows.h>

#include <objbase.h>

class TComOnThisThread {
public:
  TComOnThisThread() : Ready(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~TComOnThisThread() {
    if (Ready)
      CoUninitialize();
  }
  TComOnThisThread(const TComOnThisThread&) = delete;
  TComOnThisThread& operator=(const TComOnThisThread&) = delete;

  const bool Ready;
};
