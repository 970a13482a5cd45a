#pragma once
// From the event log's rows to an observation: the readings of one measurement (or, when the
// observer labelled them so, every reading from an S to an E), each with its label, its personal
// equation and the parts of its uncertainty, and the clock's state at the readings.
#include "record/EventLabels.h"
#include "record/ObservationReport.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// One reading of the log, as the report needs it.
struct TLoggedReading {
  TReadingKey Key;
  TClockErrorFigures Clock; // the clock's state and figures at the reading
  std::string Service;      // the time service and its source, where the log names them
  std::string Source;
  std::optional<double> ClockStepMs; // a Stop's step since its Start, where one was recorded
  std::string Device = MouseDevice;
};

// The reading of a log row, by the names of Header's columns (any header the program has
// written), or none when the row names no reading.
std::optional<TLoggedReading> ReadingOfRow(const std::vector<std::string>& Header,
                                           const std::vector<std::string>& Row);

// The readings, by their place in Readings, of the observation that the reading at Selected
// belongs to.
std::vector<std::size_t> ObservationReadings(const std::vector<TLoggedReading>& Readings,
                                             std::size_t Selected,
                                             const std::map<TReadingKey, TEventLabel>& Labels);

// The label a reading goes by: the observer's, else its default one, which takes the personal
// equation of its kind and device that a label given now would take from Series (the completed
// trainer series, ChooseEquation).
TEventLabel ReadingLabel(const TLoggedReading& Reading,
                         const std::map<TReadingKey, TEventLabel>& Labels,
                         const std::vector<TPersonalEquation>& Series);

// The event a reading is by Label: its code, its reading on the scale of LeapSecondAt (the
// observation's leap second, if it has one: record/UtcInstant.h), the personal equation of the
// label (a timed event's alone) and the parts of its uncertainty. The report and the Event Log
// window's columns both take a reading's figures from here.
TReportEvent ReadingEvent(const TLoggedReading& Reading, const TEventLabel& Label,
                          std::optional<TUtcMs> LeapSecondAt);

// The leap second a reading inside one counts on: its day's end. None for any other reading.
std::optional<TUtcMs> LeapSecondOf(const TReadingKey& Key);

// The observation of those readings, each labelled by Labels or by default.
TObservation BuildObservation(const std::vector<TLoggedReading>& Readings,
                              const std::vector<std::size_t>& Chosen,
                              const std::map<TReadingKey, TEventLabel>& Labels);

// The clock at the readings, for the report's time source: "chrony, 192.0.2.1; synchronised,
// maximum error 12 ms" or "not synchronised at 1 of 2 readings (maximum error 16 s)"; where the
// service's account vouched for the clock, its figures stand for the bound.
std::string TimeSourceText(const std::vector<TLoggedReading>& Readings,
                           const std::vector<std::size_t>& Chosen);
