#include "record/EventRecord.h"

#include <cstdlib>

namespace {

// Every separator is quoted: the locale's date and time separators must not enter the file.
constexpr const char* IsoDate = "yyyy\"-\"mm\"-\"dd";
constexpr const char* IsoTime = "hh\":\"nn\":\"ss\".\"zzz";

std::string OffsetText(int OffsetSeconds) {
  const TimeValue Magnitude = std::abs(OffsetSeconds) / 86'400.0;
  return (OffsetSeconds < 0 ? "-" : "+") + FormatTimeValue("hh\":\"nn", Magnitude);
}

std::string JoinRecord(const std::vector<std::string>& Fields) {
  std::string Line;
  for (std::size_t I = 0; I < Fields.size(); ++I)
    Line += (I ? "," : "") + CsvField(Fields[I]);
  return Line;
}

} // namespace

const std::vector<std::string>& EventLogColumns() {
  static const std::vector<std::string> Columns{"run",
                                                "measurement",
                                                "reading",
                                                "local date",
                                                "local time",
                                                "UTC date",
                                                "UTC time",
                                                "UTC offset",
                                                "elapsed",
                                                "clock synchronised",
                                                "clock maximum error ms",
                                                "clock estimated error ms"};
  return Columns;
}

std::string EventLogHeader() {
  return JoinRecord(EventLogColumns());
}

std::string EventLogLine(const TEventRecord& Record) {
  const TTimeReading& Reading = Record.Reading;
  return JoinRecord(
      {Record.Run, std::to_string(Record.Measurement),
       Record.Kind == TEventKind::Start ? "Start" : "Stop", FormatTimeValue(IsoDate, Reading.Local),
       FormatTimeValue(IsoTime, Reading.Local), FormatTimeValue(IsoDate, Reading.Universal),
       FormatTimeValue(IsoTime, Reading.Universal), OffsetText(Reading.UtcOffsetSeconds),
       Record.Elapsed ? FormatTimeValue(IsoTime, *Record.Elapsed) : "", "", "", ""});
}

std::string CsvField(std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(Text);
  std::string Quoted = "\"";
  for (const char C : Text)
    Quoted += C == '"' ? std::string("\"\"") : std::string(1, C);
  return Quoted + "\"";
}

std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view Line) {
  std::vector<std::string> Fields(1);
  bool Quoted = false;     // inside a quoted field
  bool FieldStart = true;  // nothing of the current field read yet
  bool AfterQuote = false; // a quoted field has closed: only a comma may follow
  for (std::size_t I = 0; I < Line.size(); ++I) {
    const char C = Line[I];
    if (Quoted) {
      if (C != '"')
        Fields.back() += C;
      else if (I + 1 < Line.size() && Line[I + 1] == '"')
        Fields.back() += Line[++I];
      else {
        Quoted = false;
        AfterQuote = true;
      }
    } else if (C == ',') {
      Fields.emplace_back();
      FieldStart = true;
      AfterQuote = false;
    } else if (AfterQuote || (C == '"' && !FieldStart)) {
      return std::nullopt;
    } else if (C == '"') {
      Quoted = true;
      FieldStart = false;
    } else {
      Fields.back() += C;
      FieldStart = false;
    }
  }
  if (Quoted)
    return std::nullopt;
  return Fields;
}
