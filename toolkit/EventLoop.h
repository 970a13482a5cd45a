#pragma once
// Gives platform/ the GUI thread's event loop (platform/EventLoop.h): TApplication does it when it
// is made, and so does a test that uses platform's timers or watches without one. Call it on the
// GUI thread; calling it again changes nothing.
void ProvideEventLoop();
