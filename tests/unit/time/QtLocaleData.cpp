// The regional formats' tests read Qt's CLDR data, as the program does once its toolkit starts.
#include "toolkit/qt/LocaleData.h"

#include <gtest/gtest.h>

namespace {

class TQtLocaleData : public testing::Environment {
public:
  void SetUp() override { UseQtLocaleData(); }
  void TearDown() override { SetCldrSource({}); }
};

const testing::Environment* const QtLocaleData =
    testing::AddGlobalTestEnvironment(new TQtLocaleData);

} // namespace
