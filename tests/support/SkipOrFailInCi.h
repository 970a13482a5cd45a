#pragma once
// A test that this machine cannot run (a fault it cannot make, such as a full disk; a case that
// needs root) skips with the reason; in CI (CI=true), where every test can run, a skip would hide
// an untested path, so it fails instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool InContinuousIntegration() {
  const char* Ci = std::getenv("CI");
  return Ci && std::string_view(Ci) == "true";
}

#define VARNETTO_SKIP_OR_FAIL_IN_CI(Reason)                                                        \
  do {                                                                                             \
    if (InContinuousIntegration())                                                                 \
      GTEST_FAIL() << "this test may not skip in CI (CI=true): " << (Reason);                      \
    else                                                                                           \
      GTEST_SKIP() << (Reason);                                                                    \
  } while (0)
