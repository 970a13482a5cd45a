// The clock's state on Windows: what each answer of the time adjustment says, the real system
// answering a standard user, the time service and the zone's name.
#include "platform/KernelClock.h"
#include "platform/TimeZone.h"
#include "platform/win32/TimeAdjustment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TAdjustmentRow {
  const char* Name;
  TTimeAdjustment Answer;
  const char* Reason;
  std::optional<bool> Disciplined; // none: the system did not say
};

class TimeAdjustmentTable : public testing::TestWithParam<TAdjustmentRow> {};

// No answer of Windows gives a bound, so none may read as a known state. The reason starts with
// the row's text; a refusal's ends in the system's message, in the system's language. Whether a
// service adjusts the clock is kept for the log, which the service's account may then vouch for.
TEST_P(TimeAdjustmentTable, IsUnknownWithWhatWindowsTold) {
  const TKernelClockState State = ClockStateOf(GetParam().Answer);
  EXPECT_FALSE(State.Known);
  const std::string Reason = GetParam().Reason;
  EXPECT_EQ(State.Problem.substr(0, Reason.size()), Reason);
  EXPECT_EQ(State.Disciplined, GetParam().Disciplined);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TimeAdjustmentTable,
    testing::Values(TAdjustmentRow{"FreeRunning",
                                   {.Answered = true, .Disabled = true},
                                   "no error bound; clock not adjusted",
                                   false},
                    TAdjustmentRow{"AdjustedByAService",
                                   {.Answered = true, .Disabled = false},
                                   "no error bound; a service adjusts the clock",
                                   true},
                    TAdjustmentRow{"Refused",
                                   {.Answered = false, .Error = 5},
                                   "the time adjustment could not be read: ",
                                   std::nullopt}),
    [](const testing::TestParamInfo<TAdjustmentRow>& Row) { return std::string(Row.param.Name); });

TEST(WindowsClockState, TheSystemAnswersAStandardUserAndStaysUnknown) {
  const TKernelClockState State = QueryKernelClock();
  EXPECT_FALSE(State.Known);
  EXPECT_EQ(State.Problem.rfind("no error bound; ", 0), 0u) << State.Problem;
}

// Wine has no Windows Time service: none running, and the service manager did answer.
TEST(WindowsClockState, TheTimeServiceIsLookedUpWithoutPrivileges) {
  const TTimeService Service = FindTimeService();
  EXPECT_FALSE(Service.Hidden);
  EXPECT_TRUE(Service.Names.empty() || Service.Names == "Windows Time") << Service.Names;
}

// The suite runs with TZ=America/New_York, which Wine maps to the Windows zone of that name.
TEST(WindowsTimeZone, NamesTheZoneByItsWindowsKey) {
  const TTimeZoneName Zone = CurrentTimeZoneName();
  EXPECT_EQ(Zone.Id, "Eastern Standard Time");
  EXPECT_FALSE(Zone.Abbreviation.empty());
}

} // namespace
