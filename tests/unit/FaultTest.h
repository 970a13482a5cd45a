#pragma once
// A fault test makes a fault (a full disk, a read-only folder) and checks how the code meets it.
// Where the machine cannot make the fault it skips with the reason; in CI (CI=true), where every
// fault can be made, a skip would hide an untested path, so it fails instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool InContinuousIntegration() {
  const char* Ci = std::getenv("CI");
  return Ci && std::string_view(Ci) == "true";
}

#define VARNETTO_SKIP_FAULT_TEST(Reason)                                                           \
  do {                                                                                             \
    if (InContinuousIntegration())                                                                 \
      GTEST_FAIL() << "a fault test may not skip in CI (CI=true): " << (Reason);                   \
    else                                                                                           \
      GTEST_SKIP() << (Reason);                                                                    \
  } while (0)
