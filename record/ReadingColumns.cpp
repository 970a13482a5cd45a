/*
 * Builds the cells of a logged reading's columns and the lines that explain them.
 * ReadingColumnTexts makes a report event of the reading and its label, then writes it with the
 * report's own text functions, so the figures here follow the report's rules. What does not apply
 * to a reading is left as an empty cell.
 */
#include "record/ReadingColumns.h"

namespace {

constexpr std::string_view IsoDateTime = "yyyy\"-\"mm\"-\"dd\" \"hh\":\"nn\":\"ss\".\"zzz";

std::string DateTimeText(TUtcMs Instant, std::optional<TUtcMs> LeapSecondAt) {
  return ScaleText(IsoDateTime, Instant, LeapSecondAt).value_or("");
}

std::string StepText(const std::optional<double>& StepMs) {
  if (!StepMs)
    return "";
  // MillisecondsText writes only a minus, so the plus is added here: 250 gives "+0.250", 0 has no
  // sign.
  return (*StepMs > 0 ? "+" : "") + MillisecondsText(*StepMs);
}

} // namespace

// The headings stand in the order of the cells ReadingColumnTexts returns; change both together.
const std::vector<std::string>& ReadingColumns() {
  static const std::vector<std::string> Columns{
      "code", "kind", "UTC", "P.E. s", "corrected UTC", "uncertainty s", "clock step s"};
  return Columns;
}

TCsvRow ReadingColumnTexts(const TLoggedReading& Reading, const TEventLabel& Label) {
  // A reading inside a leap second is corrected on the scale that counts it.
  const std::optional<TUtcMs> LeapSecondAt = LeapSecondOf(Reading.Key);
  const TReportEvent Event = ReadingEvent(Reading, Label, LeapSecondAt);
  const std::vector<std::string> CodeAndKind = EventLabelTexts(Label);
  // An empty P.E. cell means none was applied, unlike one of "0.000". S and E get no uncertainty,
  // being untimed boundaries.
  return {CodeAndKind[0],
          CodeAndKind[1],
          DateTimeText(Event.Reading, LeapSecondAt),
          Event.Equation ? MillisecondsText(Event.Equation->MeanMs) : "",
          DateTimeText(Event.Corrected(), LeapSecondAt),
          IsTimedEvent(Event.Code) ? UncertaintyText(Event.Uncertainty) : "",
          StepText(Reading.ClockStepMs)};
}

std::vector<std::string> AppliedLines(const std::vector<TReportEvent>& Events) {
  std::vector<std::string> Lines;
  for (const TAppliedEquation& Each : AppliedEquations(Events))
    Lines.push_back("P.E. applied to " + Each.Codes + ": " + EquationText(Each.Equation));
  if (Lines.empty())
    Lines.push_back("P.E. applied: none; the corrected UTC is the reading");
  // The two figures come from the constants, so this text follows a change to them.
  Lines.push_back("corrected UTC: UTC less the P.E.; uncertainty: the P.E.'s spread, the clock's "
                  "error at the reading, the input chain (" +
                  MillisecondsText(InputChainMs) + " s) and the rounding to 0.01 s (" +
                  MillisecondsText(ReportRoundingMs) +
                  " s) in quadrature, rounded up to 0.01 s; left empty where the clock's error "
                  "is not known");
  return Lines;
}
