#pragma once
// Shared by the time library's tests: LocaleFormats saved and restored around every test, so a
// case that changes a separator or the era table cannot leak into the next one.
#include <gtest/gtest.h>

#include "tests/support/SavedLocaleFormats.h"
#include "time/LocaleFormats.h"
#include "time/TimeValue.h"

// Every test starts from the default formats.
class TLocaleFormatsTest : public testing::Test {
protected:
  void SetUp() override { LocaleFormats = TLocaleFormats{}; }

private:
  TSavedLocaleFormats FSaved;
};

inline TimeValue At(int Hour, int Minute, int Second, int Millisecond = 0) {
  return EncodeTime(Hour, Minute, Second, Millisecond);
}

inline TimeValue On(int Year, int Month, int Day) {
  return EncodeDate(Year, Month, Day);
}
