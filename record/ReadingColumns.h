#pragma once
// A reading as the Event Log window lists it in front of the log's own columns, and as its Copy
// gives it: the figures the report takes of the reading (record/Observation.h), so that the
// window and the report never differ.
#include "record/EventLogTable.h"
#include "record/Observation.h"

#include <string>
#include <vector>

// "code", "kind", "UTC", "P.E. s", "corrected UTC", "uncertainty s", "clock step s".
const std::vector<std::string>& ReadingColumns();

// The reading's texts under those columns, by Label: its code and kind; its UTC date and time
// and the corrected one (the reading less the label's personal equation) to the millisecond,
// with ISO's separators whatever the locale, so that a correction across midnight carries the
// date; the personal equation applied, in seconds to the millisecond; the uncertainty in
// hundredths of a second as the report states it (UncertaintyText: empty where the clock's error
// is not known); a Stop's clock step, in seconds. S and E have no personal equation
// and no uncertainty, as in the report.
TCsvRow ReadingColumnTexts(const TLoggedReading& Reading, const TEventLabel& Label);

// The lines that head a copy of such rows: each personal equation applied to the events, with
// their codes, or that none was, and how the corrected time and the uncertainty are made.
std::vector<std::string> AppliedLines(const std::vector<TReportEvent>& Events);
