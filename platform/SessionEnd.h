#pragma once
// The end of the user's session (SIGTERM, SIGHUP), turned into a call on the GUI thread.
#include <functional>
