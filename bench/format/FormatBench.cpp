// FormatTimeValue against strftime plus snprintf producing the same texts from the same values,
// side by side in one run. Prints the time per text of each, the ratio FormatTimeValue/strftime per
// pattern for comparison, and whether each of the program's texts takes under 1 microsecond, the
// target (the program makes two texts a second). Also times a text at the limit: 256 characters of
// three bytes cut from a longer text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "time/TimeValue.h"

namespace {

// A pattern of the program and the strftime picture (with the millisecond suffix or not) that
// writes the same text with the default locale formats in the C locale.
struct TPattern {
  const char* Label;
  const char* Pattern;
  const char* Picture;
  bool Milliseconds;
};

constexpr double TargetNanoseconds = 1'000;

const TPattern Patterns[] = {
    {"Start", "\"Start time = \"hh:nn:ss.zzz", "Start time = %H:%M:%S", true},
    {"Stop", "\"Stop time = \"hh:nn:ss.zzz", "Stop time = %H:%M:%S", true},
    {"Elapsed", "\"Elapsed time = \"hh:nn:ss.zzz", "Elapsed time = %H:%M:%S", true},
    {"LongTime", "h:mm:ss AMPM", "%-I:%M:%S %P", false},
};

// 300 three-byte characters and the time after them: the cut ends the text after 256 characters.
std::string PatternBeyondTheLimit() {
  std::string Pattern = "'";
  for (int I = 0; I < 300; ++I)
    Pattern += "\xE6\x97\xA5";
  return Pattern + "' hh:nn:ss.zzz";
}

// Readings spread over the day, so that every digit position changes.
std::vector<TimeValue> Readings() {
  std::vector<TimeValue> Values;
  unsigned Seed = 12'345;
  for (int I = 0; I < 1024; ++I) {
    Seed = Seed * 1'103'515'245 + 12'345;
    const int Ms = static_cast<int>((Seed >> 4) % 86'400'000);
    Values.push_back(EncodeTime(Ms / 3'600'000, Ms / 60'000 % 60, Ms / 1'000 % 60, Ms % 1'000));
  }
  return Values;
}

// The reference: the value split to the millisecond into a struct tm, strftime for the fields,
// snprintf for the milliseconds.
std::string StrftimeText(const TPattern& P, TimeValue Value) {
  const long long M = std::llround(Value * 86'400'000.0) % 86'400'000;
  std::tm Fields{};
  Fields.tm_hour = static_cast<int>(M / 3'600'000);
  Fields.tm_min = static_cast<int>(M / 60'000 % 60);
  Fields.tm_sec = static_cast<int>(M / 1'000 % 60);
  char Text[64];
  std::size_t Length = std::strftime(Text, sizeof Text, P.Picture, &Fields);
  if (P.Milliseconds)
    Length += static_cast<std::size_t>(
        std::snprintf(Text + Length, sizeof Text - Length, ".%03d", static_cast<int>(M % 1'000)));
  return std::string(Text, Length);
}

bool SameTexts(const std::vector<TimeValue>& Values) {
  for (const TPattern& P : Patterns)
    for (const TimeValue Value : Values) {
      const std::string Ours = FormatTimeValue(P.Pattern, Value);
      const std::string Reference = StrftimeText(P, Value);
      if (Ours != Reference) {
        std::fprintf(stderr, "texts differ for %s: \"%s\" and \"%s\"\n", P.Label, Ours.c_str(),
                     Reference.c_str());
        return false;
      }
    }
  return true;
}

// The console table, plus the time per text of every benchmark (the median when repeated).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  TRatioReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      const bool Median = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
      if (Median || R.run_type == Run::RT_Iteration)
        if (Median || !FHasMedian[R.run_name.function_name]) {
          FNanoseconds[R.run_name.function_name] = R.GetAdjustedRealTime();
          FHasMedian[R.run_name.function_name] = Median;
        }
    }
  }
  double Nanoseconds(const std::string& Name) { return FNanoseconds[Name]; }

private:
  std::map<std::string, double> FNanoseconds;
  std::map<std::string, bool> FHasMedian;
};

// A benchmark that makes one text per iteration, from each reading in turn.
template <typename TMakeText>
void RegisterTexts(const std::string& Name, const std::vector<TimeValue>& Values,
                   TMakeText MakeText) {
  benchmark::RegisterBenchmark(Name.c_str(), [&Values, MakeText](benchmark::State& State) {
    std::size_t I = 0;
    for (auto _ : State) {
      std::string Text = MakeText(Values[I]);
      benchmark::DoNotOptimize(Text);
      I = (I + 1) % Values.size();
    }
  })->Unit(benchmark::kNanosecond);
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<TimeValue> Values = Readings();
  if (!SameTexts(Values))
    return 1;
  for (const TPattern& P : Patterns) {
    RegisterTexts(std::string("FormatTimeValue/") + P.Label, Values,
                  [&P](TimeValue Value) { return FormatTimeValue(P.Pattern, Value); });
    RegisterTexts(std::string("Strftime/") + P.Label, Values,
                  [&P](TimeValue Value) { return StrftimeText(P, Value); });
  }
  const std::string BeyondTheLimit = PatternBeyondTheLimit();
  RegisterTexts("FormatTimeValue/AtTheLimit", Values, [&BeyondTheLimit](TimeValue Value) {
    return FormatTimeValue(BeyondTheLimit, Value);
  });
  benchmark::Initialize(&argc, argv);
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);

  double Slowest = 0;
  std::printf("\n%-10s %18s %12s %8s\n", "pattern", "FormatTimeValue ns", "strftime ns", "ratio");
  for (const TPattern& P : Patterns) {
    const double Ours = Reporter.Nanoseconds(std::string("FormatTimeValue/") + P.Label);
    const double Reference = Reporter.Nanoseconds(std::string("Strftime/") + P.Label);
    Slowest = std::max(Slowest, Ours);
    if (Ours > 0 && Reference > 0)
      std::printf("%-10s %18.1f %12.1f %8.2f\n", P.Label, Ours, Reference, Ours / Reference);
  }
  if (Slowest > 0)
    std::printf("\ntarget, under %.0f ns per text of the program: %s (slowest %.1f ns)\n",
                TargetNanoseconds, Slowest < TargetNanoseconds ? "met" : "MISSED", Slowest);
  const double AtTheLimit = Reporter.Nanoseconds("FormatTimeValue/AtTheLimit");
  if (AtTheLimit > 0)
    std::printf("a text at the limit, 256 characters of three bytes: %.1f ns\n", AtTheLimit);
  benchmark::Shutdown();
  return 0;
}
