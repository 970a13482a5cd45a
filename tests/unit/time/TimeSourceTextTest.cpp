// The time service's account in words: which service, its source, the figures, the update, and
// the event log's fields.
#include "time/TimeSourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the words shown for a time service, and the fields written to the event log, with fixed
// texts. Answered builds a service that has given an account of itself; the rows made without it
// stand for one that is absent, was not asked or did not reply. The service and source texts take
// the optional service, while the figures and the update are made from the account alone.
TTimeService Answered(TTimeSourceAccount Account, std::string Names = "chrony") {
  TTimeService Service{.Names = std::move(Names), .Hidden = false};
  Service.Account = std::move(Account);
  return Service;
}

TEST(TimeSourceText, NamesTheServiceAndSaysWhatItDidNotTell) {
  struct TRow {
    const char* Name;
    std::optional<TTimeService> Service;
    const char* ServiceText;
    const char* SourceText;
    const char* ServiceField;
    const char* SourceField;
  };
  // An account without a source reads "none selected", whereas no account reads "not known". The
  // log fields stay empty where the text explains an absence, leave out the stratum, and do not
  // pass a merely configured server off as the source.
  const std::vector<TRow> Rows{
      {"BeforeTheFirstLook", std::nullopt, "looking...", "looking...", "", ""},
      {"NoneRunning", TTimeService{"", false}, "none running", "not known", "", ""},
      {"NoneSeen", TTimeService{"", true},
       "none seen (other users' programs are hidden from this one)", "not known", "", ""},
      {"SeenButNotAsked", TTimeService{"ntpd", false}, "ntpd", "not known", "ntpd", ""},
      {"NotAnswering",
       TTimeService{.Names = "chrony, ntpd", .Hidden = false, .NotAnswering = {"chrony"}},
       "chrony (not answering), ntpd", "not known: the service did not answer",
       "chrony (not answering), ntpd", ""},
      {"Answered",
       Answered(
           {.Service = "systemd-timesyncd", .Source = "ntp.example.org (192.0.2.1)", .Stratum = 2},
           "systemd-timesyncd"),
       "systemd-timesyncd", "ntp.example.org (192.0.2.1), stratum 2", "systemd-timesyncd",
       "ntp.example.org (192.0.2.1)"},
      {"NoSourceSelected", Answered({.Service = "chrony"}), "chrony", "none selected", "chrony",
       ""},
      {"NotRunningAndConfigured",
       TTimeService{.Names = "", .Hidden = false, .ConfiguredServer = "time.windows.com"},
       "none running", "time.windows.com (configured, not necessarily the one used)", "", ""},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(TimeServiceText(Row.Service), Row.ServiceText);
    EXPECT_EQ(TimeSourceText(Row.Service), Row.SourceText);
    // Before the first look there is no service to take fields from, so that row's two field texts
    // are not compared.
    if (Row.Service) {
      EXPECT_EQ(TimeServiceField(*Row.Service), Row.ServiceField);
      EXPECT_EQ(TimeSourceField(*Row.Service), Row.SourceField);
    }
  }
}

TEST(TimeSourceText, GivesTheFiguresInTheUnitThatShowsTheirDigits) {
  // The size picks the unit: 0.0000021 s is shown as 2.1 µs, 0.0312 s as 31.200 ms and 7.775 s in
  // seconds. The last offset carries its sign even when positive.
  EXPECT_EQ(TimeSourceFiguresText({.LastOffsetS = 0.0000021,
                                   .RmsOffsetS = 0.0000004,
                                   .RootDelayS = 0.0312,
                                   .RootDispersionS = 7.775}),
            "offset +2.1 \u00b5s (RMS 0.4 \u00b5s), root delay 31.200 ms, dispersion 7.775 s");
  EXPECT_EQ(TimeSourceFiguresText({.LastOffsetS = -1.25}), "offset -1.250 s");
  // Exactly 0.001 s already counts as a millisecond, and figures that were not given leave no
  // trace in the text.
  EXPECT_EQ(TimeSourceFiguresText({.RootDelayS = 0.001}), "root delay 1.000 ms");
  EXPECT_EQ(TimeSourceFiguresText({}), "");
}

TEST(TimeSourceText, SaysHowLongAgoTheServiceCorrectedAndItsLeapStatus) {
  // The present time is passed in, which keeps the ages fixed: 12.4 s reads 12 s, 600 s reads 10
  // min and 10,800 s reads 3 h.
  const double Now = 1'798'978'900;
  EXPECT_EQ(TimeSourceUpdateText({.Leap = "none", .UpdatedUnixS = Now - 12.4}, Now),
            "12 s ago; leap second: none");
  EXPECT_EQ(TimeSourceUpdateText({.UpdatedUnixS = Now - 600}, Now), "10 min ago");
  EXPECT_EQ(TimeSourceUpdateText({.UpdatedUnixS = Now - 3 * 3600}, Now), "3 h ago");
  EXPECT_EQ(TimeSourceUpdateText({.UpdatedUnixS = Now + 2}, Now), "just now")
      << "a clock a little behind the service's";
  // With no update time the age is left out and the leap status stands alone.
  EXPECT_EQ(TimeSourceUpdateText({.Leap = "second to be inserted"}, Now),
            "leap second: second to be inserted");
  EXPECT_EQ(TimeSourceUpdateText({}, Now), "");
}

} // namespace
