// The time services' own accounts: each service's answer as its client prints it, read into the
// account; the commands that ask them (a fixed program, a time limit, a bounded output); and
// systemd-timesyncd's answer from a stand-in for
// it on a private bus, read through busctl as the program reads the real one.
#include "platform/TimeServiceAccount.h"
#include "platform/Command.h"
#include "tests/support/SkipOrFailInCi.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Real answers of chrony 4.3: a client of a server on the loopback address, and that server, which
// serves its own clock ("local stratum 3").
constexpr const char* ClientTracking =
    "7F000001,127.0.0.1,4,1798978892.660626225,-0.000001524,-0.000000020,0.000000033,0.023,-0.013,"
    "1.408,0.000003975,0.000002623,0.0,Normal\n";
// The name here is the same as the address in the tracking line, so the expected source is the
// bare address and not "name (address)".
constexpr const char* ClientSources =
    "^,*,127.0.0.1,3,-6,377,0,0.000000983,0.000000963,0.000003133\n";
// The second field, the source's name, is empty. The table's row for this answer passes no sources
// either, so the expected wording has to come from the remaining fields.
constexpr const char* LocalTracking =
    "7F7F0101,,3,1798978890.031523637,0.000000000,0.000000000,0.000000000,0.000,0.000,0.000,"
    "0.000000000,0.000000000,0.0,Normal\n";

// Reads a tracking line of fourteen comma-separated fields. Times are already in seconds, so the
// figures are expected unscaled.
TEST(ChronyAccount, ReadsTheSelectedSourceAndItsFigures) {
  const std::optional<TTimeSourceAccount> Account = ChronyAccount(ClientTracking, ClientSources);
  ASSERT_TRUE(Account);
  EXPECT_EQ(Account->Service, "chrony");
  EXPECT_EQ(Account->Source, "127.0.0.1");
  EXPECT_EQ(Account->Stratum, 4);
  EXPECT_EQ(Account->Leap, "none");
  // This is the sixth field. The fifth, -0.000001524, is a different correction and must not be
  // taken for it.
  EXPECT_DOUBLE_EQ(*Account->LastOffsetS, -0.000000020);
  EXPECT_DOUBLE_EQ(*Account->RmsOffsetS, 0.000000033);
  // Root delay and dispersion are fields eleven and twelve; the three before them have no place in
  // the account.
  EXPECT_DOUBLE_EQ(*Account->RootDelayS, 0.000003975);
  EXPECT_DOUBLE_EQ(*Account->RootDispersionS, 0.000002623);
  // A double near 1.8e9 resolves about 0.24 microseconds, so the last digits of the text are lost
  // alike on both sides of the comparison.
  EXPECT_DOUBLE_EQ(*Account->UpdatedUnixS, 1798978892.660626225);
}

struct TChronyRow {
  const char* Name;
  const char* Tracking;
  const char* Sources;
  const char* Source; // nullptr: not an answer
  // Not compared when Source is nullptr; such rows leave it empty.
  const char* Leap;
};

class ChronyAnswerTable : public testing::TestWithParam<TChronyRow> {};

TEST_P(ChronyAnswerTable, NamesTheSource) {
  const std::optional<TTimeSourceAccount> Account =
      ChronyAccount(GetParam().Tracking, GetParam().Sources);
  // An empty Source is still an answer: the unsynchronised row expects an account that names
  // nothing, while nullptr expects no account. Stopping here on a mismatch also keeps a null
  // Source out of the string comparison below.
  ASSERT_EQ(Account.has_value(), GetParam().Source != nullptr);
  if (Account) {
    EXPECT_EQ(Account->Source, GetParam().Source);
    EXPECT_EQ(Account->Leap, GetParam().Leap);
  }
}

// In the first row the source marked "-" is listed before the one marked "*", so taking the first
// line would name the wrong server. The name from the sources is then joined with the address from
// the tracking line. Without a name the reference id has to serve: 47 50 53 are the ASCII codes of
// "GPS". The last four rows must be rejected: no text, three fields, an id that is not
// hexadecimal, and an error message.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChronyAnswerTable,
    testing::Values(
        TChronyRow{"ServerByTheNameConfigured",
                   "C0000201,192.0.2.1,2,1798978892.0,0,0,0,0,0,0,0.01,0.02,64.0,Normal",
                   "^,-,198.51.100.7,2,6,377,10,0,0,0\n^,*,ntp.example.org,2,6,377,12,0,0,0",
                   "ntp.example.org (192.0.2.1)", "none"},
        TChronyRow{"ReferenceClock", "50505300,PPS,1,1798978892.0,0,0,0,0,0,0,0,0,16.0,Normal",
                   "#,*,PPS,0,4,377,10,0,0,0", "PPS", "none"},
        TChronyRow{"ReferenceClockWithoutItsName",
                   "47505300,,1,1798978892.0,0,0,0,0,0,0,0,0,16.0,Normal", "", "GPS", "none"},
        TChronyRow{"ItsOwnClockServed", LocalTracking, "",
                   "local reference (this machine's own clock)", "none"},
        TChronyRow{"LeapSecondAnnounced",
                   "C0000201,192.0.2.1,2,1798978892.0,0,0,0,0,0,0,0,0,64.0,Insert second", "",
                   "192.0.2.1", "second to be inserted"},
        TChronyRow{"NotSynchronised",
                   "00000000,,0,0.000000000,0,0,0,0,0,0,1,1,0.0,Not synchronised", "", "",
                   "not synchronised"},
        TChronyRow{"Nothing", "", "", nullptr, ""},
        TChronyRow{"TooFewFields", "7F000001,127.0.0.1,4", "", nullptr, ""},
        TChronyRow{"NotAReferenceId", "xyz,127.0.0.1,4,1,0,0,0,0,0,0,0,0,0,Normal", "", nullptr,
                   ""},
        TChronyRow{"AnErrorMessage", "506 Cannot talk to daemon\n", "", nullptr, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// What busctl prints for ServerName, ServerAddress and NTPMessage. The offset is NTP's from the
// four times: ((1500 - 0) + (1600 - 900)) / 2 microseconds.
constexpr const char* TimesyncdProperties =
    "s \"ntp.example.org\"\n"
    "(iay) 2 4 192 0 2 1\n"
    "(uuuuittayttttbtt) 0 4 4 2 -24 1200 3400 4 71 80 83 0 1700000000000000 1700000000001500 "
    "1700000000001600 1700000000000900 false 17 250\n";

TEST(TimesyncdAccount, ReadsTheServerAndItsLastMessage) {
  const std::optional<TTimeSourceAccount> Account = TimesyncdAccount(TimesyncdProperties);
  ASSERT_TRUE(Account);
  EXPECT_EQ(Account->Service, "systemd-timesyncd");
  EXPECT_EQ(Account->Source, "ntp.example.org (192.0.2.1)");
  EXPECT_EQ(Account->Stratum, 2);
  EXPECT_EQ(Account->Leap, "none");
  // (1500 + 700) / 2 is 1100 microseconds, or 0.0011 s.
  EXPECT_NEAR(*Account->LastOffsetS, 0.0011, 1e-9);
  // The message counts in microseconds: 1200 becomes 0.0012 s here, and 3400 becomes 0.0034 s
  // below.
  EXPECT_NEAR(*Account->RootDelayS, 0.0012, 1e-12);
  EXPECT_NEAR(*Account->RootDispersionS, 0.0034, 1e-12);
  // The update time is the last of the four timestamps, 1700000000000900 microseconds. The
  // tolerance is wider here because a double of this size cannot hold much less than a
  // microsecond.
  EXPECT_NEAR(*Account->UpdatedUnixS, 1700000000.0009, 1e-6);
  EXPECT_FALSE(Account->RmsOffsetS) << "timesyncd keeps none";
}

TEST(TimesyncdAccount, KnowsTheAddressFamiliesAndTheEmptyMessage) {
  const std::optional<TTimeSourceAccount> Six =
      TimesyncdAccount("s \"\"\n(iay) 10 16 32 1 13 184 0 0 0 0 0 0 0 0 0 0 0 1\n"
                       "(uuuuittayttttbtt) 1 4 4 1 -20 0 0 0 1 2 3 4 false 1 0\n");
  ASSERT_TRUE(Six);
  // Pairs of bytes become hexadecimal groups: 32 1 gives 2001 and 13 184 gives db8. Leading zeros
  // are dropped, but the run of zero groups is not shortened to "::".
  EXPECT_EQ(Six->Source, "2001:db8:0:0:0:0:0:1");
  EXPECT_EQ(Six->Leap, "second to be inserted");
  const std::optional<TTimeSourceAccount> Before =
      TimesyncdAccount("s \"\"\n(iay) 0 0\n(uuuuittayttttbtt) 0 0 0 0 0 0 0 0 0 0 0 0 false 0 0\n");
  ASSERT_TRUE(Before);
  EXPECT_EQ(Before->Source, "");
  // The leap field is 0 here, as in the synchronised answer above, so the reader has to tell from
  // the rest of the empty message that nothing has been received.
  EXPECT_EQ(Before->Leap, "not synchronised");
  EXPECT_FALSE(TimesyncdAccount("Failed to get property ServerName\n"));
  // The message breaks off after six values, although its signature announces more; a partial
  // message gives no account.
  EXPECT_FALSE(TimesyncdAccount("s \"x\"\n(iay) 2 4 1 2 3 4\n(uuuuittayttttbtt) 0 4 4 2 -24 1\n"));
}

// ntpq -n -c rv -c peers, as ntpd 4.2.8 answers.
constexpr const char* NtpdAnswer =
    "associd=0 status=0615 leap_none, sync_ntp, 1 event, clock_sync,\n"
    "version=\"ntpd 4.2.8p15@1.3728-o Wed Sep 23 11:46:38 UTC 2020 (1)\",\n"
    "processor=\"x86_64\", system=\"Linux/6.1.0\", leap=00, stratum=2,\n"
    "precision=-24, rootdelay=1.234, rootdisp=12.345, refid=192.0.2.1,\n"
    "reftime=e8a1b2c3.80000000  Sun, Jan  3 2027 12:00:00.500,\n"
    "clock=e8a1b2d0.00000000  Sun, Jan  3 2027 12:00:13.000, peer=12345, tc=6,\n"
    "mintc=3, offset=-0.123456, frequency=-1.234, sys_jitter=0.045678,\n"
    "clk_jitter=0.012, clk_wander=0.003\n"
    "     remote           refid      st t when poll reach   delay   offset  jitter\n"
    "==============================================================================\n"
    "-198.51.100.7   .GPS.            1 u   33   64  377    5.123   -0.456   0.078\n"
    "*192.0.2.1      .PPS.            1 u   12   64  377    1.234   -0.123   0.045\n";

// The variables run over several lines, and some values hold commas and spaces of their own, such
// as the quoted version and the dates, so a plain split at commas would not do.
TEST(NtpdAccount, ReadsTheSystemVariablesAndTheSystemPeer) {
  const std::optional<TTimeSourceAccount> Account = NtpdAccount(NtpdAnswer);
  ASSERT_TRUE(Account);
  EXPECT_EQ(Account->Service, "ntpd");
  EXPECT_EQ(Account->Source, "192.0.2.1");
  EXPECT_EQ(Account->Stratum, 2);
  EXPECT_EQ(Account->Leap, "none");
  // ntpq prints milliseconds, hence the factor of 1000. The tolerance also tells the system
  // offset, -0.123456 ms, from the peer's rounded -0.123 ms.
  EXPECT_NEAR(*Account->LastOffsetS, -0.000123456, 1e-12);
  EXPECT_NEAR(*Account->RootDelayS, 0.001234, 1e-12);
  EXPECT_NEAR(*Account->RootDispersionS, 0.012345, 1e-12);
  // 0xe8a1b2c3 seconds since 1900, and a half.
  EXPECT_NEAR(*Account->UpdatedUnixS, double(0xe8a1b2c3u) - 2208988800.0 + 0.5, 1e-6);
}

TEST(NtpdAccount, KnowsAReferenceClockAndTheLeapStates) {
  const std::optional<TTimeSourceAccount> Clock = NtpdAccount(
      "leap=01, stratum=1, refid=PPS,\n*127.127.22.0    .PPS.   0 l  1  16 377 0 0 0\n");
  ASSERT_TRUE(Clock);
  EXPECT_EQ(Clock->Source, "PPS");
  EXPECT_EQ(Clock->Leap, "second to be inserted");
  const std::optional<TTimeSourceAccount> Unsynchronised =
      NtpdAccount("leap=11, stratum=16, refid=INIT,\n");
  // Leap 11 still makes an account: the daemon answered, it just has no source. INIT is a state
  // and not a server, so the source stays empty.
  ASSERT_TRUE(Unsynchronised);
  EXPECT_EQ(Unsynchronised->Leap, "not synchronised");
  EXPECT_EQ(Unsynchronised->Source, "");
  EXPECT_FALSE(NtpdAccount("localhost: timed out, nothing received\n"));
}

// w32tm /query /status as English Windows prints it, with the service's configured server beside
// it: what the answer gives wins, and the configured server stands in, said so, only where w32tm
// gave nothing (refused to a standard user, or not there).
constexpr const char* W32tmStatus = "Leap Indicator: 0(no warning)\r\n"
                                    "Stratum: 3 (secondary reference - syncd by (S)NTP)\r\n"
                                    "Precision: -23 (119.209ns per tick)\r\n"
                                    "Root Delay: 0.0312500s\r\n"
                                    "Root Dispersion: 7.7753906s\r\n"
                                    "ReferenceId: 0xC0000201 (source IP:  192.0.2.1)\r\n"
                                    "Last Successful Sync Time: 1/3/2027 12:00:00 PM\r\n"
                                    "Source: time.windows.com,0x9\r\n"
                                    "Poll Interval: 10 (1024s)\r\n";

struct TW32tmRow {
  const char* Name;
  const char* Status;
  const char* Registry;
  // Empty when neither the status nor the registry text yields anything.
  std::optional<TTimeSourceAccount> Account;
};

class W32tmTable : public testing::TestWithParam<TW32tmRow> {};

TEST_P(W32tmTable, ReadsTheAnswerOrSaysTheServerIsTheConfiguredOne) {
  EXPECT_EQ(WindowsTimeAccount(GetParam().Status, GetParam().Registry), GetParam().Account);
}

// Sets the text fields alone; the figures keep their defaults, which stand for values the answer
// did not give.
TTimeSourceAccount Windows(std::string Source, std::string Leap) {
  return {.Service = "Windows Time", .Source = std::move(Source), .Leap = std::move(Leap)};
}

// The update time stays unset although the status text prints a last sync time. No tolerance is
// applied to the figures in this comparison.
TTimeSourceAccount Full() {
  TTimeSourceAccount Account = Windows("time.windows.com", "none");
  Account.Stratum = 3;
  Account.RootDelayS = 0.03125;
  Account.RootDispersionS = 7.7753906;
  return Account;
}

TTimeSourceAccount WithPhaseOffset() {
  TTimeSourceAccount Account = Windows("192.0.2.7", "second to be inserted");
  Account.LastOffsetS = -0.0001234;
  return Account;
}

// The server's flags, as in ",0x9", are cut off. In the first row both texts name the same server,
// and the missing "configured" remark shows that the status was used. Where the registry lists two
// servers, the first is named. An error text is not empty, yet has to count as no answer, so that
// the configured server can stand in.
INSTANTIATE_TEST_SUITE_P(
    Answers, W32tmTable,
    testing::Values(
        TW32tmRow{"TheWholeStatus", W32tmStatus, "time.windows.com,0x9", Full()},
        TW32tmRow{"LineFeedsAloneAndAPhaseOffset",
                  "Leap Indicator: 1(last minute has 61 seconds)\nSource: 192.0.2.7\n"
                  "Phase Offset: -0.0001234s\n",
                  "", WithPhaseOffset()},
        TW32tmRow{"TheFreeRunningClockIsNoSource",
                  "Leap Indicator: 3(not synchronized)\nSource: Free-running System Clock\n", "",
                  Windows("", "not synchronised")},
        TW32tmRow{"TheCmosClockIsNoSource",
                  "Leap Indicator: 3(not synchronized)\r\nSource: Local CMOS Clock\r\n", "",
                  Windows("", "not synchronised")},
        TW32tmRow{"ADeletionAnnounced", "Leap Indicator: 2(last minute has 59 seconds)\n", "",
                  Windows("", "second to be deleted")},
        TW32tmRow{"RefusedTheConfiguredServerStandsIn", "",
                  "ntp.example.org,0x8 time.example.org,0x8",
                  Windows("ntp.example.org (configured, not necessarily the one used)", "")},
        TW32tmRow{"AnErrorTextIsNoAnswer",
                  "The following error occurred: Access is denied. (0x80070005)\r\n",
                  "time.windows.com,0x9",
                  Windows("time.windows.com (configured, not necessarily the one used)", "")},
        TW32tmRow{"NeitherGivesNothing",
                  "The following error occurred: The service has not been started. (0x80070426)",
                  "", std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RunCommand, TakesTheOutputOfAProgramOnThePath) {
  const TCommandResult Printed = RunCommand({"printf", "%s|%s", "a b", "$HOME;"}, 2s);
  EXPECT_EQ(Printed.Outcome, TCommandOutcome::Finished);
  EXPECT_EQ(Printed.ExitCode, 0);
  EXPECT_EQ(Printed.Output, "a b|$HOME;") << "no shell sees the arguments";
  // A program that ran and reported failure is still Finished; the exit code alone tells the
  // difference.
  const TCommandResult Failed = RunCommand({"false"}, 2s);
  EXPECT_EQ(Failed.Outcome, TCommandOutcome::Finished);
  EXPECT_EQ(Failed.ExitCode, 1);
  // With an inherited terminal cat would wait for typing until the time limit; at end of file it
  // finishes at once.
  const TCommandResult Quiet = RunCommand({"cat"}, 2s);
  EXPECT_EQ(Quiet.Outcome, TCommandOutcome::Finished) << "its input is empty, not ours";
  EXPECT_EQ(Quiet.Output, "");
  // The readers match English words and decimal points, so the commands must not answer in the
  // user's locale.
  const TCommandResult Locale = RunCommand({"printenv", "LC_ALL"}, 2s);
  EXPECT_EQ(Locale.Output, "C\n");
}

TEST(RunCommand, NeitherAMissingProgramNorASlowOneNorALongAnswerHoldsIt) {
  const TCommandResult Missing = RunCommand({"varnetto-no-such-program"}, 2s);
  EXPECT_EQ(Missing.Outcome, TCommandOutcome::NotFound);
  const auto Start = std::chrono::steady_clock::now();
  const TCommandResult Slow = RunCommand({"sleep", "30"}, 100ms);
  EXPECT_EQ(Slow.Outcome, TCommandOutcome::TimedOut);
  EXPECT_EQ(Slow.Problem, "sleep did not answer within 100 ms");
  // This program prints without end, so the output limit of 4096 has to stop it well before the 5
  // s are over.
  const TCommandResult Long = RunCommand({"yes"}, 5s, 4096);
  EXPECT_EQ(Long.Outcome, TCommandOutcome::TooLong);
  // An answer over the limit is dropped whole, so a reader is not handed one that is cut short.
  EXPECT_TRUE(Long.Output.empty());
  // 4 s is less than the 30 s of the sleep and the 5 s allowed to the endless output, so waiting
  // out either would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, 4s) << "both were killed, not waited for";
}

// A child process of the test, its output read line by line; killed when it goes.
class TChild {
public:
  // Argv is taken by value because posix_spawnp wants pointers to modifiable characters; the
  // strings live until the call returns. A failure leaves FPid at -1 or FOutput null, which
  // Started reports.
  explicit TChild(std::vector<std::string> Argv) {
    int Ends[2];
    // Close-on-exec keeps the original descriptors out of this child and out of those started
    // later. A copy of the input's write end held by a child would keep that input from ending.
    if (pipe2(Ends, O_CLOEXEC) != 0)
      return;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Ends[1], STDOUT_FILENO);
    // Pipe is called here, in the parent, and fills both ends of FInput; the action itself runs
    // later, in the child. The copies made by dup2 do not carry close-on-exec, so they survive the
    // exec.
    posix_spawn_file_actions_adddup2(&Actions, FInput[0] = Pipe(), STDIN_FILENO);
    std::vector<char*> Arguments;
    for (std::string& Argument : Argv)
      Arguments.push_back(Argument.data());
    Arguments.push_back(nullptr);
    // The result is an error number, 0 for success. After a failure the pid is unspecified, so it
    // is set back to -1.
    if (posix_spawnp(&FPid, Arguments[0], &Actions, nullptr, Arguments.data(), environ) != 0)
      FPid = -1;
    posix_spawn_file_actions_destroy(&Actions);
    // The parent's copy of the write end has to go, or reading would not reach end of file when
    // the child ends.
    close(Ends[1]);
    close(FInput[0]);
    // From here the stream owns the read end, and fclose closes it.
    FOutput = fdopen(Ends[0], "r");
  }
  // Ends the child's input, asks it to terminate and then reaps it, so no zombie is left. The wait
  // has no time limit and relies on the child obeying SIGTERM.
  ~TChild() {
    close(FInput[1]);
    // The guard matters: kill with a pid of -1 would signal every process the user may signal.
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
    if (FOutput)
      fclose(FOutput);
  }
  bool Started() const { return FPid > 0 && FOutput; }
  // The next line it prints, without its ending; empty when it ends first.
  std::string Line() {
    char Buffer[512];
    // Blocks until a line or the end of the output arrives. A line longer than the buffer comes
    // back in pieces over several calls.
    if (!FOutput || !fgets(Buffer, sizeof Buffer, FOutput))
      return "";
    std::string Text(Buffer);
    if (!Text.empty() && Text.back() == '\n')
      Text.pop_back();
    return Text;
  }

private:
  // Makes the input pipe and returns the end the child reads. On failure both ends are -1.
  int Pipe() {
    if (pipe2(FInput, O_CLOEXEC) != 0)
      FInput[0] = FInput[1] = -1;
    return FInput[0];
  }
  pid_t FPid = -1;
  int FInput[2] = {-1, -1}; // its standard input: it ends when we close ours
  FILE* FOutput = nullptr;
};

// "command -v" is built into the shell, hence sh. The name becomes part of the shell's text, so
// pass plain program names.
bool OnPath(const char* Program) {
  return RunCommand({"sh", "-c", std::string("command -v ") + Program}, 5s).ExitCode == 0;
}

// A private bus in the system bus's place, the stand-in service on it, busctl asking it.
TEST(AskTimesyncd, ReadsTheServiceOnTheSystemBus) {
  for (const char* Program : {"dbus-daemon", "busctl", "python3"})
    if (!OnPath(Program))
      VARNETTO_SKIP_OR_FAIL_IN_CI(std::string(Program) + " is not installed");
  // The bus prints its address on standard output, which is where Line reads it.
  TChild Bus({"dbus-daemon", "--nofork", "--print-address=1",
              "--config-file=" VARNETTO_TEST_SOURCE_DIR "/private-system-bus.conf"});
  ASSERT_TRUE(Bus.Started());
  const std::string Address = Bus.Line();
  ASSERT_FALSE(Address.empty()) << "the bus did not start";
  // The arguments carry the same values as TimesyncdProperties, written with their types. Being
  // declared after the bus, the service is destroyed first, while its bus still runs.
  TChild Service({"/usr/bin/python3", VARNETTO_TEST_SOURCE_DIR "/fake_timesyncd.py", Address,
                  "'ntp.example.org'", "(2, [byte 192, 0, 2, 1])",
                  "(uint32 0, uint32 4, uint32 4, uint32 2, -24, uint64 1200, uint64 3400, "
                  "[byte 71, 80, 83, 0], uint64 1700000000000000, uint64 1700000000001500, "
                  "uint64 1700000000001600, uint64 1700000000000900, false, uint64 17, "
                  "uint64 250)"});
  ASSERT_EQ(Service.Line(), "ready");
  const char* Before = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // Copied because setenv may invalidate the pointer getenv returned; from here on Before serves
  // just to tell whether the variable was set.
  const std::string Saved = Before ? Before : "";
  setenv("DBUS_SYSTEM_BUS_ADDRESS", Address.c_str(), 1);
  std::optional<TTimeSourceAccount> Account;
  // The first call of a fresh bus may take longer than the service's limit on a loaded machine.
  for (int Try = 0; Try < 20 && !Account; ++Try)
    Account = AskTimesyncd();
  if (Before)
    setenv("DBUS_SYSTEM_BUS_ADDRESS", Saved.c_str(), 1);
  else
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  // Checked after the environment is restored, since a failed ASSERT returns at once and would
  // leave later tests pointed at a dead bus.
  ASSERT_TRUE(Account);
  EXPECT_EQ(*Account, *TimesyncdAccount(TimesyncdProperties));
}

} // namespace
