#pragma once
// The time service's account in words: which service keeps the clock, where its time comes from
// and how closely, as the Clock Status window and the event log say it.
#include "platform/KernelClock.h"

#include <optional>
#include <string>

// "chrony", "chrony (not answering)", "none running", "looking..." before the first look.
std::string TimeServiceText(const std::optional<TTimeService>& Service);
// "ntp.example.org (192.0.2.1), stratum 2", "none selected", the server a service that does not
// run is configured with ("time.windows.com (configured, not necessarily the one used)"), or why
// it is not known.
std::string TimeSourceText(const std::optional<TTimeService>& Service);
// "offset +2.1 µs (RMS 0.4 µs), root delay 4.365 ms, dispersion 4.094 ms": the figures the
// service gave; empty when it gave none.
std::string TimeSourceFiguresText(const TTimeSourceAccount& Account);
// "12 s ago; leap second: none", from the update's time and the UTC now (both seconds since
// 1970); empty when the service said neither.
std::string TimeSourceUpdateText(const TTimeSourceAccount& Account, double NowUnixS);

// The event log's fields: the service that keeps the clock ("chrony", "ntpd (not answering)";
// empty before the first look), and the account's source ("127.0.0.1"; empty without one).
std::string TimeServiceField(const TTimeService& Service);
std::string TimeSourceField(const TTimeService& Service);
