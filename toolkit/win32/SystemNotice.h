#pragma once
// For the application window's procedure: hands an announcement of the system on to the watches
// that platform/ set on the event loop (platform/EventLoop.h), at once, within the message.
#include "platform/EventLoop.h"

void HandOnSystemNotice(TSystemNotice Notice);
