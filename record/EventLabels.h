#pragma once
// The observer's labels of readings: a file beside the event log (labels.csv), so that relabelling
// never rewrites a line of the log. Each line names its reading by run, measurement, reading and
// UTC date and time, and gives the event code, the kind of event and the personal equation that
// was applied, as it stood when the label was given. Lines are only appended: the last line of a
// reading is its label.
#include "record/EventRecord.h"
#include "record/ObservationReport.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

struct TReadingKey {
  std::string Run;
  int Measurement = 0;
  TEventKind Kind = TEventKind::Start;
  TUtcMs Utc = 0;
  bool InLeapSecond = false; // Utc is inside an inserted leap second (record/UtcInstant.h)

  auto operator<=>(const TReadingKey&) const = default;
};

struct TEventLabel {
  TEventCode Code = TEventCode::D;
  TReactionKind Kind = TReactionKind::Unexpected;
  std::optional<TPersonalEquation> Equation; // none: no personal equation applied

  bool operator==(const TEventLabel&) const = default;
};

// A reading that the observer has not labelled: a Start is a disappearance, a Stop a
// reappearance, both unexpected, with no personal equation applied.
TEventLabel DefaultLabel(TEventKind Kind);

// A label as the Event Log window lists it beside its reading: the code ("D"), and for a timed
// event its kind ("unexpected"; empty for S and E).
const std::vector<std::string>& EventLabelColumns();
std::vector<std::string> EventLabelTexts(const TEventLabel& Label);

const std::vector<std::string>& LabelColumns();
std::string LabelsHeader();
std::string LabelLine(const TReadingKey& Key, const TEventLabel& Label);

// The labels of a labels file's text, the last line of a reading winning; lines that do not
// read as labels (a hand edit, a torn line) are passed over.
std::map<TReadingKey, TEventLabel> ParseLabels(std::string_view Text);

// A personal equation the observer enters by hand, in milliseconds.
struct TEquationEntry {
  double MeanMs = 0;
  double SpreadMs = 0;

  bool operator==(const TEquationEntry&) const = default;
};

// The entry of the texts the observer typed, each a number of seconds to the millisecond at most
// ("0.35", "-0.021", ".3", "0,35" with a comma for the point; blanks around it and an "s" after it
// allowed): the equation between -1.5 and 1.5 s (a reaction later than that is a lapse, as the
// trainer takes it), the spread above 0 and up to the largest a series can have. Else the
// message that says what is wrong and what to type.
std::variant<TEquationEntry, std::string> ReadEquationEntry(std::string_view Value,
                                                            std::string_view Spread);

// The personal equation for an event of Kind read with Device: the newest of that kind and
// device among Measured (the completed series, by their measured date and time), or none.
std::optional<TPersonalEquation> ChooseEquation(const std::vector<TPersonalEquation>& Measured,
                                                TReactionKind Kind, std::string_view Device);
