/*
 * Turns rows of the event log into the observation a report is written from. A row is read by its
 * header's column names, the places of the readings that belong with a selected one are picked,
 * and those readings are labelled, put on one time scale and summed up with their clock step,
 * devices and time source. The places index one Readings vector, so it must stay unchanged between
 * ObservationReadings and BuildObservation. They run in log order, which BuildObservation relies
 * on to meet a disappearance before its reappearance.
 */
#include "record/Observation.h"

#include "time/Calendar.h"
#include "time/ClockAssessment.h"
#include "time/ClockStep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::optional<std::string> Column(const std::vector<std::string>& Header,
                                  const std::vector<std::string>& Row, std::string_view Name) {
  const auto At = std::find(Header.begin(), Header.end(), Name);
  // A row shorter than its header gives nothing for the columns it lacks, the same as a header
  // without the name, so callers handle both cases in one way.
  if (At == Header.end() || std::size_t(At - Header.begin()) >= Row.size())
    return std::nullopt;
  return Row[std::size_t(At - Header.begin())];
}

// Takes a figure only when the whole text is a finite number of zero or more. Empty text, trailing
// characters, "nan" and "-1" give none, so a damaged cell reads as not known and not as 0.
std::optional<double> NonNegative(const std::optional<std::string>& Text) {
  if (!Text || Text->empty())
    return std::nullopt;
  char* End = nullptr;
  const double Value = std::strtod(Text->c_str(), &End);
  if (End != Text->c_str() + Text->size() || !std::isfinite(Value) || Value < 0)
    return std::nullopt;
  return Value;
}

// The kernel's clock goes back a second as it inserts one, which a Stop's step holds: where the
// observation's own scale counts that second between the two readings, it is no step, and what is
// left beyond the readings' resolution is.
std::optional<double> LeapSecondLeftOut(double StepMs, TUtcMs From, TUtcMs To,
                                        std::optional<TUtcMs> LeapSecondAt) {
  // A second inserted between the readings makes the recorded step 1000 ms too low: -1000 becomes
  // 0 and is dropped, while 4000 becomes 5000 and stays a step.
  if (LeapSecondAt && From < *LeapSecondAt && To >= *LeapSecondAt)
    StepMs += 1000;
  return std::abs(StepMs) <= ClockStepBoundMs(0) ? std::nullopt : std::optional<double>(StepMs);
}

// The devices that took the readings, each once in the order first used, a key named as one:
// "key F9", "key F9 and mouse".
std::string DevicesText(const std::vector<TLoggedReading>& Readings,
                        const std::vector<std::size_t>& Chosen) {
  std::vector<std::string> Devices;
  for (const std::size_t I : Chosen)
    if (std::find(Devices.begin(), Devices.end(), Readings.at(I).Device) == Devices.end())
      Devices.push_back(Readings.at(I).Device);
  std::string Text;
  for (std::size_t I = 0; I < Devices.size(); ++I) {
    // Three devices read "key F9, key F10 and mouse".
    Text += I == 0 ? "" : I + 1 == Devices.size() ? " and " : ", ";
    Text += (Devices[I] == MouseDevice ? "" : "key ") + Devices[I];
  }
  return Devices.empty() ? MouseDevice : Text;
}

// Finds the label by the reading's whole key. Unlike ReadingLabel it chooses no personal equation
// from the trainer series for a default label.
TEventLabel LabelOf(const TLoggedReading& Reading,
                    const std::map<TReadingKey, TEventLabel>& Labels) {
  const auto Found = Labels.find(Reading.Key);
  return Found != Labels.end() ? Found->second : DefaultLabel(Reading.Key.Kind);
}

} // namespace

std::optional<TLoggedReading> ReadingOfRow(const std::vector<std::string>& Header,
                                           const std::vector<std::string>& Row) {
  const auto Run = Column(Header, Row, "run");
  const auto Measurement = Column(Header, Row, "measurement");
  const auto Kind = Column(Header, Row, "reading");
  const auto Date = Column(Header, Row, "UTC date");
  const auto Time = Column(Header, Row, "UTC time");
  if (!Run || !Measurement || !Kind || !Date || !Time || (*Kind != "Start" && *Kind != "Stop"))
    return std::nullopt;
  const std::optional<TUtcMs> Utc = IsoInstantMs(*Date, *Time);
  char* End = nullptr;
  const long Count = std::strtol(Measurement->c_str(), &End, 10);
  // End must reach the end of the text, or the cell held more than a number. On overflow strtol
  // returns the largest long, which the upper limit refuses too; the limit also keeps the
  // conversion to int below in range.
  if (!Utc || Measurement->empty() || End != Measurement->c_str() + Measurement->size() ||
      Count < 0 || Count > 1'000'000'000)
    return std::nullopt;
  TLoggedReading Reading;
  Reading.Key = {*Run, int(Count), *Kind == "Start" ? TEventKind::Start : TEventKind::Stop, *Utc,
                 IsLeapSecondTime(*Time)};
  // "unknown", or a row of a log that knew nothing of the clock: no state.
  if (const auto State = Column(Header, Row, "clock synchronised"); State == "yes" || State == "no")
    Reading.Clock.KernelSynchronised = State == "yes";
  Reading.Clock.KernelMaximumMs = NonNegative(Column(Header, Row, "clock maximum error ms"));
  Reading.Clock.KernelEstimatedMs = NonNegative(Column(Header, Row, "clock estimated error ms"));
  Reading.Clock.RootDelayMs = NonNegative(Column(Header, Row, "time source root delay ms"));
  Reading.Clock.RootDispersionMs =
      NonNegative(Column(Header, Row, "time source root dispersion ms"));
  Reading.Clock.ServiceAgeS = NonNegative(Column(Header, Row, "time source age s"));
  Reading.Service = Column(Header, Row, "time service").value_or("");
  Reading.Source = Column(Header, Row, "time source").value_or("");
  // A step may be negative, so NonNegative cannot read it. A malformed step is left out without
  // losing the reading.
  if (const auto Step = Column(Header, Row, "clock step ms"); Step && !Step->empty()) {
    char* StepEnd = nullptr;
    const double Value = std::strtod(Step->c_str(), &StepEnd);
    if (StepEnd == Step->c_str() + Step->size() && std::isfinite(Value))
      Reading.ClockStepMs = Value;
  }
  if (const auto Device = Column(Header, Row, "device"); Device && !Device->empty())
    Reading.Device = *Device;
  return Reading;
}

std::vector<std::size_t> ObservationReadings(const std::vector<TLoggedReading>& Readings,
                                             std::size_t Selected,
                                             const std::map<TReadingKey, TEventLabel>& Labels) {
  const TReadingKey& Chosen = Readings.at(Selected).Key;
  const auto CodeAt = [&](std::size_t I) { return LabelOf(Readings[I], Labels).Code; };
  // An S at or before the chosen reading and an E at or after it, in the same run, with no other
  // S or E between, widen the observation to everything from the S to the E.
  std::optional<std::size_t> First, Last;
  // The decrement sits in the condition so that the unsigned index can reach 0 inside the body:
  // Selected 2 visits 2, 1, 0.
  for (std::size_t I = Selected + 1; I-- > 0;) {
    if (Readings[I].Key.Run != Chosen.Run)
      continue;
    // An E before the chosen reading closes an earlier observation, so an S beyond it is not this
    // one's. The chosen reading may itself be the closing E.
    if (CodeAt(I) == TEventCode::E && I != Selected)
      break;
    if (CodeAt(I) == TEventCode::S) {
      First = I;
      break;
    }
  }
  for (std::size_t I = Selected; First && I < Readings.size(); ++I) {
    if (Readings[I].Key.Run != Chosen.Run)
      continue;
    if (CodeAt(I) == TEventCode::S && I != *First)
      break;
    if (CodeAt(I) == TEventCode::E) {
      Last = I;
      break;
    }
  }
  std::vector<std::size_t> Members;
  for (std::size_t I = 0; I < Readings.size(); ++I) {
    const TReadingKey& Key = Readings[I].Key;
    // With S at 3 and E at 8, the same run's readings 3 to 8 belong. The chosen reading's own
    // measurement is taken whole even where part of it lies outside that span.
    const bool Widened = First && Last && I >= *First && I <= *Last && Key.Run == Chosen.Run;
    if (Widened || (Key.Run == Chosen.Run && Key.Measurement == Chosen.Measurement))
      Members.push_back(I);
  }
  return Members;
}

TEventLabel ReadingLabel(const TLoggedReading& Reading,
                         const std::map<TReadingKey, TEventLabel>& Labels,
                         const std::vector<TPersonalEquation>& Series) {
  // An observer's label is returned as it stands, even when it holds no personal equation; Series
  // is consulted for default labels alone.
  if (const auto Found = Labels.find(Reading.Key); Found != Labels.end())
    return Found->second;
  TEventLabel Label = DefaultLabel(Reading.Key.Kind);
  Label.Equation = ChooseEquation(Series, Label.Kind, Reading.Device);
  return Label;
}

std::optional<TUtcMs> LeapSecondOf(const TReadingKey& Key) {
  if (!Key.InLeapSecond)
    return std::nullopt;
  // The Utc of a reading in a leap second lies past the midnight it counts on, so cutting off the
  // part of the day gives that midnight: 500 ms into a day goes back to 0.
  return Key.Utc - Key.Utc % Calendar::MillisecondsPerDay;
}

TReportEvent ReadingEvent(const TLoggedReading& Reading, const TEventLabel& Label,
                          std::optional<TUtcMs> LeapSecondAt) {
  TReportEvent Event;
  Event.Code = Label.Code;
  Event.Reading = OnScale(Reading.Key.Utc, Reading.Key.InLeapSecond, LeapSecondAt);
  if (IsTimedEvent(Label.Code))
    Event.Equation = Label.Equation;
  // Without an equation the spread counts as 0, while an unknown clock error stays empty, which
  // leaves the uncertainty blank in the report.
  Event.Uncertainty.PersonalEquationSpreadMs = Event.Equation ? Event.Equation->SpreadMs : 0;
  Event.Uncertainty.ClockMs = ClockStandardErrorMs(Reading.Clock);
  return Event;
}

TObservation BuildObservation(const std::vector<TLoggedReading>& Readings,
                              const std::vector<std::size_t>& Chosen,
                              const std::map<TReadingKey, TEventLabel>& Labels) {
  // The leap second is looked for in a pass of its own, because readings listed before the one
  // inside it must be put on the same scale.
  TObservation Observation;
  for (const std::size_t I : Chosen)
    if (const std::optional<TUtcMs> LeapSecond = LeapSecondOf(Readings.at(I).Key))
      Observation.LeapSecondAt = LeapSecond;
  std::optional<TUtcMs> Disappearance;
  for (const std::size_t I : Chosen) {
    const TLoggedReading& Reading = Readings.at(I);
    const TEventLabel Label = LabelOf(Reading, Labels);
    const TReportEvent Event = ReadingEvent(Reading, Label, Observation.LeapSecondAt);
    Observation.Events.push_back(Event);
    if (Label.Code == TEventCode::D && !Disappearance)
      Disappearance = Event.Reading;
    // A Stop's step is counted from its own Start: it is the observation's when that Start is
    // the disappearance it is measured from.
    if (Label.Code == TEventCode::R && Disappearance && Reading.ClockStepMs &&
        !Observation.ClockStepMs)
      Observation.ClockStepMs = LeapSecondLeftOut(*Reading.ClockStepMs, *Disappearance,
                                                  Event.Reading, Observation.LeapSecondAt);
  }
  Observation.Device = DevicesText(Readings, Chosen);
  Observation.TimeSource = TimeSourceText(Readings, Chosen);
  return Observation;
}

std::string TimeSourceText(const std::vector<TLoggedReading>& Readings,
                           const std::vector<std::size_t>& Chosen) {
  std::string Service, Source;
  int NotSynchronised = 0, Unknown = 0, ServiceVouched = 0;
  double Largest = 0, LargestServed = 0;
  for (const std::size_t I : Chosen) {
    const TLoggedReading& Reading = Readings.at(I);
    if (Service.empty())
      Service = Reading.Service;
    if (Source.empty())
      Source = Reading.Source;
    // KernelSynchronised has three states: an empty optional does not equal false, so a reading of
    // unknown state adds to Unknown and not to NotSynchronised.
    NotSynchronised += Reading.Clock.KernelSynchronised == false;
    Unknown += !Reading.Clock.KernelSynchronised;
    Largest = std::max(Largest, Reading.Clock.KernelMaximumMs.value_or(0));
    // Synchronised without a kernel bound: the service's account vouched for it.
    if (Reading.Clock.KernelSynchronised == true && !Reading.Clock.KernelMaximumMs) {
      ++ServiceVouched;
      LargestServed = std::max(LargestServed, ClockStandardErrorMs(Reading.Clock).value_or(0));
    }
  }
  std::string Text = Service;
  if (!Source.empty())
    Text += (Text.empty() ? "" : ", ") + Source;
  if (!Text.empty())
    Text += "; ";
  // Both kinds are counted together: one reading not synchronised and one unknown out of three
  // give " at 2 of 3 readings". Where the unknown wording is used NotSynchronised is 0, so the
  // count is then of unknowns alone.
  const std::string Count = " at " + std::to_string(NotSynchronised + Unknown) + " of " +
                            std::to_string(Chosen.size()) + " readings";
  // Milliseconds become whole microseconds for ErrorBoundText: 11.25 is passed as 11250.
  const std::string Bound = ErrorBoundText(std::llround(Largest * 1000));
  if (NotSynchronised)
    return Text + "not synchronised" + Count + " (maximum error " + Bound + ")";
  if (Unknown)
    return Text + "computer clock, state unknown" + Count;
  if (ServiceVouched)
    return Text + "computer clock synchronised as the service says, error up to " +
           ErrorBoundText(std::llround(LargestServed * 1000)) +
           " (its root delay / 2 + root dispersion)";
  return Text + "computer clock synchronised, maximum error " + Bound;
}
