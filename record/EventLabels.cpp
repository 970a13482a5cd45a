#include "record/EventLabels.h"

#include "record/EventLogTable.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::string_view IsoDate = "yyyy\"-\"mm\"-\"dd";
constexpr std::string_view IsoTime = "hh\":\"nn\":\"ss\".\"zzz";

std::string KindName(TReactionKind Kind) {
  return Kind == TReactionKind::Expected ? "expected" : "unexpected";
}

std::optional<TReactionKind> KindFromName(std::string_view Name) {
  if (Name == "expected")
    return TReactionKind::Expected;
  if (Name == "unexpected")
    return TReactionKind::Unexpected;
  return std::nullopt;
}

// Milliseconds to the microsecond, as the log writes its figures.
std::string MsField(double Ms) {
  const long long Micro = std::llround(Ms * 1000);
  const std::string Fraction = std::to_string(std::llabs(Micro) % 1000 + 1000).substr(1);
  return (Micro < 0 ? "-" : "") + std::to_string(std::llabs(Micro) / 1000) + "." + Fraction;
}

std::optional<double> NumberField(const std::string& Text) {
  if (Text.empty())
    return std::nullopt;
  char* End = nullptr;
  const double Value = std::strtod(Text.c_str(), &End);
  if (End != Text.c_str() + Text.size() || !std::isfinite(Value))
    return std::nullopt;
  return Value;
}

std::optional<int> IntegerField(const std::string& Text) {
  int Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size())
    return std::nullopt;
  return Value;
}

std::optional<std::pair<TReadingKey, TEventLabel>> ReadLabel(const TCsvRow& Row) {
  if (Row.size() != LabelColumns().size())
    return std::nullopt;
  TReadingKey Key;
  Key.Run = Row[0];
  const std::optional<int> Measurement = IntegerField(Row[1]);
  const std::optional<TUtcMs> Utc = IsoInstantMs(Row[3], Row[4]);
  const std::optional<TEventCode> Code = EventCodeFromLetter(Row[5]);
  const std::optional<TReactionKind> Kind = KindFromName(Row[6]);
  if (!Measurement || (Row[2] != "Start" && Row[2] != "Stop") || !Utc || !Code || !Kind)
    return std::nullopt;
  Key.Measurement = *Measurement;
  Key.Kind = Row[2] == "Start" ? TEventKind::Start : TEventKind::Stop;
  Key.Utc = *Utc;
  Key.InLeapSecond = IsLeapSecondTime(Row[4]);
  TEventLabel Label{*Code, *Kind, std::nullopt};
  if (!Row[7].empty()) {
    const std::optional<double> Mean = NumberField(Row[7]);
    const std::optional<double> Spread = NumberField(Row[8]);
    const bool Entered = Row[13] == "yes";
    // An entered equation was measured in no trials: its field is empty.
    const std::optional<int> Trials = Entered && Row[9].empty() ? 0 : IntegerField(Row[9]);
    const std::optional<TReactionKind> EquationKind = KindFromName(Row[11]);
    if (!Mean || !Spread || *Spread < 0 || !Trials || !EquationKind ||
        (!Entered && Row[13] != "no"))
      return std::nullopt;
    Label.Equation =
        TPersonalEquation{*Mean, *Spread, *Trials, Row[10], *EquationKind, Row[12], Entered};
  }
  return std::pair(Key, Label);
}

} // namespace

TEventLabel DefaultLabel(TEventKind Kind) {
  return {Kind == TEventKind::Start ? TEventCode::D : TEventCode::R, TReactionKind::Unexpected,
          std::nullopt};
}

const std::vector<std::string>& EventLabelColumns() {
  static const std::vector<std::string> Columns{"code", "kind"};
  return Columns;
}

std::vector<std::string> EventLabelTexts(const TEventLabel& Label) {
  return {std::string(1, EventCodeLetter(Label.Code)),
          IsTimedEvent(Label.Code) ? KindName(Label.Kind) : ""};
}

const std::vector<std::string>& LabelColumns() {
  static const std::vector<std::string> Columns{
      "run",           "measurement", "reading",     "UTC date",       "UTC time",
      "code",          "kind",        "P.E. ms",     "P.E. spread ms", "P.E. trials",
      "P.E. measured", "P.E. kind",   "P.E. device", "P.E. entered"};
  return Columns;
}

std::string LabelsHeader() {
  std::string Line;
  for (const std::string& Column : LabelColumns())
    Line += (Line.empty() ? "" : ",") + CsvField(Column);
  return Line;
}

std::string LabelLine(const TReadingKey& Key, const TEventLabel& Label) {
  std::vector<std::string> Fields{Key.Run,
                                  std::to_string(Key.Measurement),
                                  Key.Kind == TEventKind::Start ? "Start" : "Stop",
                                  InstantText(IsoDate, Key.Utc, Key.InLeapSecond).value_or(""),
                                  InstantText(IsoTime, Key.Utc, Key.InLeapSecond).value_or(""),
                                  std::string(1, EventCodeLetter(Label.Code)),
                                  KindName(Label.Kind)};
  if (const std::optional<TPersonalEquation>& Equation = Label.Equation) {
    for (std::string Field : {MsField(Equation->MeanMs), MsField(Equation->SpreadMs),
                              Equation->Entered ? std::string() : std::to_string(Equation->Trials),
                              Equation->Measured, KindName(Equation->Kind), Equation->Device,
                              std::string(Equation->Entered ? "yes" : "no")})
      Fields.push_back(std::move(Field));
  } else {
    Fields.resize(LabelColumns().size());
  }
  std::string Line;
  for (std::size_t I = 0; I < Fields.size(); ++I)
    Line += (I ? "," : "") + CsvField(Fields[I]);
  return Line;
}

std::map<TReadingKey, TEventLabel> ParseLabels(std::string_view Text) {
  std::map<TReadingKey, TEventLabel> Labels;
  for (const TCsvRow& Row : ParseCsvText(Text))
    if (const auto Label = ReadLabel(Row))
      Labels.insert_or_assign(Label->first, Label->second);
  return Labels;
}

std::optional<TPersonalEquation> ChooseEquation(const std::vector<TPersonalEquation>& Measured,
                                                TReactionKind Kind, std::string_view Device) {
  const TPersonalEquation* Newest = nullptr;
  for (const TPersonalEquation& Equation : Measured)
    if (!Equation.Entered && Equation.Kind == Kind && Equation.Device == Device &&
        (!Newest || Equation.Measured >= Newest->Measured))
      Newest = &Equation;
  return Newest ? std::optional(*Newest) : std::nullopt;
}
