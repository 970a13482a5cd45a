/*
 * Turns the replies of time services' tools into one account of where the clock's time comes from,
 * with offsets and delays in seconds. There is a parser each for chrony, systemd-timesyncd, ntpd
 * and Windows Time, working on text alone; the Ask functions at the end run the commands for the
 * first three and pass the output on. The first three parsers give nullopt for a reply without the
 * expected shape, while a single unreadable number leaves just its own field unset. The splitting
 * helpers return views into the caller's text, which must outlive them.
 */
#include "platform/TimeServiceAccount.h"

#include "platform/Command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Keeps empty parts, so that column positions hold: "a,,b" gives "a", "" and "b". Empty text gives
// one empty part, so the result has at least one element and its first may be read without a
// check.
std::vector<std::string_view> Split(std::string_view Text, char Separator) {
  std::vector<std::string_view> Parts;
  for (std::size_t Start = 0;;) {
    const std::size_t End = Text.find(Separator, Start);
    Parts.push_back(Text.substr(Start, End == std::string_view::npos ? End : End - Start));
    if (End == std::string_view::npos)
      return Parts;
    Start = End + 1;
  }
}

// Blank lines are dropped, so a final newline adds no line and the parsers can compare the number
// of lines exactly; a carriage return before the newline is removed as well.
std::vector<std::string_view> Lines(std::string_view Text) {
  std::vector<std::string_view> Found;
  for (std::string_view Line : Split(Text, '\n')) {
    if (!Line.empty() && Line.back() == '\r')
      Line.remove_suffix(1);
    if (!Line.empty())
      Found.push_back(Line);
  }
  return Found;
}

// Runs of blanks count as one separator, so unlike Split this gives no empty parts, and a blank
// text gives an empty vector.
std::vector<std::string_view> Words(std::string_view Text) {
  std::vector<std::string_view> Found;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    while (Start < Text.size() && (Text[Start] == ' ' || Text[Start] == '\t'))
      ++Start;
    std::size_t End = Start;
    while (End < Text.size() && Text[End] != ' ' && Text[End] != '\t')
      ++End;
    if (End > Start)
      Found.push_back(Text.substr(Start, End - Start));
    Start = End;
  }
  return Found;
}

// The whole text must be the number: "1.5s" and "" are refused, not read in part. from_chars
// ignores the locale, so the decimal point is a dot everywhere; it also accepts "inf" and "nan",
// which the isfinite test turns away.
std::optional<double> Number(std::string_view Text) {
  double Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size() ||
      !std::isfinite(Value))
    return std::nullopt;
  return Value;
}

// As strict as Number, and a value that does not fit TInteger is refused too. In base 16
// from_chars takes the bare digits, without a "0x" prefix.
template <class TInteger> std::optional<TInteger> Integer(std::string_view Text, int Base = 10) {
  TInteger Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
  if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size())
    return std::nullopt;
  return Value;
}

std::string IPv4Text(const std::uint8_t (&Bytes)[4]) {
  return std::to_string(Bytes[0]) + "." + std::to_string(Bytes[1]) + "." +
         std::to_string(Bytes[2]) + "." + std::to_string(Bytes[3]);
}

std::string IPv6Text(const std::vector<int>& Bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string Text;
  // Joins two bytes into a group, the high byte first, and drops the group's leading zeros: 0x0D
  // and 0xB8 give "db8". The Shift == 0 case keeps one digit for a group of zero. Runs of zero
  // groups are written out, not shortened to "::".
  for (std::size_t I = 0; I + 1 < Bytes.size(); I += 2) {
    const int Group = Bytes[I] << 8 | Bytes[I + 1];
    std::string Part;
    for (int Shift = 12; Shift >= 0; Shift -= 4)
      if (!Part.empty() || (Group >> Shift & 15) || Shift == 0)
        Part += Digits[Group >> Shift & 15];
    Text += (Text.empty() ? "" : ":") + Part;
  }
  return Text;
}

// A reference identifier of four letters, as NTP gives a reference clock's ("PPS", "GPS"); empty
// when it is not one.
std::string ClockName(std::uint32_t Id) {
  std::string Name;
  // Reads the letters from the highest byte down. A shorter name is filled up with zero bytes, so
  // the first zero ends it: 0x50505300 gives "PPS".
  for (int Shift = 24; Shift >= 0; Shift -= 8) {
    const char C = char(Id >> Shift & 0xFF);
    if (C == 0)
      break;
    // One unprintable byte rejects the whole name. A byte of 0x80 or more fails either way: as a
    // signed char it is negative and below the first bound, as an unsigned one it is above the
    // second.
    if (C < 0x20 || C > 0x7E)
      return "";
    Name += C;
  }
  return Name;
}

// A source's name and address, once each.
std::string NameAndAddress(std::string_view Name, std::string_view Address) {
  // With both empty the result is empty; with one empty, the other stands alone without brackets.
  if (Name.empty() || Name == Address)
    return std::string(Address);
  if (Address.empty())
    return std::string(Name);
  return std::string(Name) + " (" + std::string(Address) + ")";
}

// chrony's "local" reference, the machine's own clock served as a source, is 127.127.1.1.
constexpr std::uint32_t ChronyLocalReference = 0x7F7F0101;

} // namespace

// tracking: reference id (hex), its name or address, stratum, reference time, system time
// offset, last offset, RMS offset, frequency, residual frequency, skew, root delay, root
// dispersion, update interval, leap status. sources: mode, state ('*' the selected), name,
// stratum, and more.
std::optional<TTimeSourceAccount> ChronyAccount(std::string_view Tracking,
                                                std::string_view Sources) {
  const std::vector<std::string_view> Trackings = Lines(Tracking);
  if (Trackings.size() != 1)
    return std::nullopt;
  const std::vector<std::string_view> Fields = Split(Trackings[0], ',');
  // Field 0 may be read before the count is checked, because Split gives at least one part.
  const std::optional<std::uint32_t> Id = Integer<std::uint32_t>(Fields[0], 16);
  if (Fields.size() != 14 || !Id)
    return std::nullopt;
  TTimeSourceAccount Account{.Service = "chrony"};
  const std::string_view Leap = Fields[13];
  // A leap status not known here is passed on in chrony's own words.
  Account.Leap = Leap == "Normal"             ? "none"
                 : Leap == "Insert second"    ? "second to be inserted"
                 : Leap == "Delete second"    ? "second to be deleted"
                 : Leap == "Not synchronised" ? "not synchronised"
                                              : std::string(Leap);
  // With no reference the remaining fields describe no source, so the account ends here with the
  // service and leap status alone.
  if (*Id == 0 || Leap == "Not synchronised")
    return Account;
  std::string_view Name;
  // Tracking names the reference by address or id; the name comes from the selected line of the
  // sources. With an empty Sources text Name stays empty and the address is shown by itself.
  for (const std::string_view Line : Lines(Sources)) {
    const std::vector<std::string_view> Source = Split(Line, ',');
    if (Source.size() >= 3 && Source[1] == "*")
      Name = Source[2];
  }
  // The order of the cases matters: the local reference is recognised by its id before its name
  // field is looked at. An empty name field means that the id itself spells the clock's name.
  Account.Source = *Id == ChronyLocalReference ? "local reference (this machine's own clock)"
                   : Fields[1].empty()         ? ClockName(*Id)
                                               : NameAndAddress(Name, Fields[1]);
  if (const std::optional<int> Stratum = Integer<int>(Fields[2]))
    Account.Stratum = *Stratum;
  // The columns are taken by position and are in seconds already. Field 4, the system time offset,
  // is passed over: the account takes the last offset from field 5.
  Account.UpdatedUnixS = Number(Fields[3]);
  Account.LastOffsetS = Number(Fields[5]);
  Account.RmsOffsetS = Number(Fields[6]);
  Account.RootDelayS = Number(Fields[10]);
  Account.RootDispersionS = Number(Fields[11]);
  return Account;
}

namespace {

// The words after busctl's type signature; a string's in its quotes, unescaped.
std::optional<std::string> BusString(std::string_view Line) {
  // The length test is needed for the three characters s, blank, quote: there one quote would
  // serve as both the opening and the closing one. The shortest valid line is s "" with an empty
  // string.
  if (!Line.starts_with("s \"") || !Line.ends_with('"') || Line.size() < 4)
    return std::nullopt;
  std::string Text;
  for (std::size_t I = 3; I + 1 < Line.size(); ++I) {
    // Drops the backslash and keeps the character after it as it stands, so \" gives a quote. The
    // bound stops the skip from reaching the closing quote.
    if (Line[I] == '\\' && I + 2 < Line.size())
      ++I;
    Text += Line[I];
  }
  return Text;
}

// (iay): the address family and the address's bytes.
std::string BusAddress(std::string_view Line) {
  const std::vector<std::string_view> Parts = Words(Line);
  if (Parts.size() < 3 || Parts[0] != "(iay)")
    return "";
  const std::optional<int> Family = Integer<int>(Parts[1]);
  const std::optional<std::size_t> Count = Integer<std::size_t>(Parts[2]);
  // The exact word count keeps the reads below in range: an IPv4 address has the signature,
  // family, count and four bytes, 3 + 4 = 7 words.
  if (!Family || !Count || Parts.size() != 3 + *Count)
    return "";
  std::vector<int> Bytes;
  for (std::size_t I = 0; I < *Count; ++I) {
    const std::optional<int> Byte = Integer<int>(Parts[3 + I]);
    if (!Byte || *Byte < 0 || *Byte > 255)
      return "";
    Bytes.push_back(*Byte);
  }
  // 2 and 10 are Linux's AF_INET and AF_INET6. Another family, or a length that does not fit it,
  // gives an empty text, and the caller then shows the server's name alone.
  if (*Family == 2 && Bytes.size() == 4) {
    const std::uint8_t Four[4] = {std::uint8_t(Bytes[0]), std::uint8_t(Bytes[1]),
                                  std::uint8_t(Bytes[2]), std::uint8_t(Bytes[3])};
    return IPv4Text(Four);
  }
  return *Family == 10 && Bytes.size() == 16 ? IPv6Text(Bytes) : "";
}

} // namespace

// NTPMessage, (uuuuittayttttbtt): leap, version, mode, stratum, precision, root delay (µs), root
// dispersion (µs), reference id (bytes), then the origin, receive, transmit and destination
// times (µs since 1970), spike, packet count, jitter. The offset is NTP's from the four times.
std::optional<TTimeSourceAccount> TimesyncdAccount(std::string_view Properties) {
  const std::vector<std::string_view> Found = Lines(Properties);
  // The lines carry no property names and are told apart by position: server name, server address,
  // NTP message, in the order AskTimesyncd requests them.
  if (Found.size() != 3)
    return std::nullopt;
  const std::optional<std::string> Server = BusString(Found[0]);
  const std::vector<std::string_view> Message = Words(Found[2]);
  if (!Server || Message.size() < 9 || Message[0] != "(uuuuittayttttbtt)")
    return std::nullopt;
  const std::optional<std::size_t> IdBytes = Integer<std::size_t>(Message[8]);
  // Nine words stand before the id bytes (signature, seven numbers, byte count) and seven after
  // them (four times, spike, packet count, jitter). With four id bytes that makes 20 words, and
  // the times are at 13 to 16.
  if (!IdBytes || Message.size() != 9 + *IdBytes + 7)
    return std::nullopt;
  TTimeSourceAccount Account{.Service = "systemd-timesyncd"};
  // Set before the test for a first answer, so that an unsynchronised account still names the
  // server being asked.
  Account.Source = NameAndAddress(*Server, BusAddress(Found[1]));
  const std::optional<std::uint64_t> Origin = Integer<std::uint64_t>(Message[9 + *IdBytes]);
  const std::optional<std::uint64_t> Receive = Integer<std::uint64_t>(Message[10 + *IdBytes]);
  const std::optional<std::uint64_t> Transmit = Integer<std::uint64_t>(Message[11 + *IdBytes]);
  const std::optional<std::uint64_t> Destination = Integer<std::uint64_t>(Message[12 + *IdBytes]);
  // Before its first answer from a server the message is all zero.
  if (!Destination || *Destination == 0) {
    Account.Leap = "not synchronised";
    return Account;
  }
  const std::optional<int> Leap = Integer<int>(Message[1]);
  Account.Leap = !Leap        ? ""
                 : *Leap == 0 ? "none"
                 : *Leap == 1 ? "second to be inserted"
                 : *Leap == 2 ? "second to be deleted"
                              : "not synchronised";
  if (const std::optional<int> Stratum = Integer<int>(Message[4]))
    Account.Stratum = *Stratum;
  if (const std::optional<std::uint64_t> Delay = Integer<std::uint64_t>(Message[6]))
    Account.RootDelayS = double(*Delay) / 1e6;
  if (const std::optional<std::uint64_t> Dispersion = Integer<std::uint64_t>(Message[7]))
    Account.RootDispersionS = double(*Dispersion) / 1e6;
  // Half the sum of the two differences, and 2e6 also turns microseconds into seconds: origin
  // 1000, receive 1600, transmit 1700 and destination 1300 give (600 + 400) / 2e6 = 0.0005 s. A
  // positive offset means this clock is behind the server. The values become double before the
  // subtraction because unsigned ones would wrap below zero; present-day microsecond counts still
  // fit a double exactly.
  if (Origin && Receive && Transmit)
    Account.LastOffsetS =
        ((double(*Receive) - double(*Origin)) + (double(*Transmit) - double(*Destination))) / 2e6;
  Account.UpdatedUnixS = double(*Destination) / 1e6;
  return Account;
}

namespace {

// The value of Name in ntpq's "name=value, name=value" lists; values in quotes keep their commas.
std::optional<std::string> NtpVariable(std::string_view Text, std::string_view Name) {
  std::size_t At = 0;
  while ((At = Text.find(Name, At)) != std::string_view::npos) {
    // A hit counts only as a whole name: "delay" must not match inside "rootdelay=", nor "leap" at
    // the front of "leapsec=". After a false hit the search goes on behind it, and the first true
    // one wins.
    const bool Starts =
        At == 0 || Text[At - 1] == ' ' || Text[At - 1] == ',' || Text[At - 1] == '\n';
    const std::size_t Equals = At + Name.size();
    if (Starts && Equals < Text.size() && Text[Equals] == '=') {
      std::size_t End = Equals + 1;
      if (End < Text.size() && Text[End] == '"') {
        // Without a closing quote the value runs to the end of the text.
        const std::size_t Close = Text.find('"', End + 1);
        return std::string(Text.substr(
            End + 1, Close == std::string_view::npos ? std::string_view::npos : Close - End - 1));
      }
      // Blanks do not end an unquoted value, so a timestamp comes back with the start of the date
      // behind it, which NtpTimestamp then cuts off.
      while (End < Text.size() && Text[End] != ',' && Text[End] != '\n' && Text[End] != '\r')
        ++End;
      return std::string(Text.substr(Equals + 1, End - Equals - 1));
    }
    At = Equals;
  }
  return std::nullopt;
}

// An NTP timestamp, "e8a1b2c3.d4e5f6a7" (seconds since 1900, then the fraction), as seconds since
// 1970; the date ntpq writes after it is left.
std::optional<double> NtpTimestamp(std::string_view Text) {
  const std::vector<std::string_view> Parts = Words(Text);
  if (Parts.empty())
    return std::nullopt;
  const std::vector<std::string_view> Halves = Split(Parts[0], '.');
  const std::optional<std::uint32_t> Seconds =
      Halves.size() == 2 ? Integer<std::uint32_t>(Halves[0], 16) : std::nullopt;
  const std::optional<std::uint32_t> Fraction =
      Halves.size() == 2 ? Integer<std::uint32_t>(Halves[1], 16) : std::nullopt;
  // Zero seconds is how NTP writes a time that was never set, so it gives no value instead of a
  // date in 1900.
  if (!Seconds || !Fraction || *Seconds == 0)
    return std::nullopt;
  constexpr double From1900To1970 = 2'208'988'800.0;
  // The fraction counts in units of 1/2^32 s: "83aa7e80.80000000" is 2208988800 seconds and a half
  // since 1900, hence 0.5 since 1970.
  return double(*Seconds) - From1900To1970 + double(*Fraction) / 4294967296.0;
}

// A missing variable and an unreadable one both give nullopt; "31.250" gives 0.03125 s.
std::optional<double> Milliseconds(const std::optional<std::string>& Text) {
  const std::optional<double> Value = Text ? Number(*Text) : std::nullopt;
  return Value ? std::optional<double>(*Value / 1000) : std::nullopt;
}

} // namespace

// rv: the system variables (leap, stratum, refid, reftime, offset, rootdelay, rootdisp in
// milliseconds); peers, after its heading, a line for each peer, the system peer marked '*'
// (its remote address, and its refid, a reference clock's name such as .PPS.).
std::optional<TTimeSourceAccount> NtpdAccount(std::string_view Answer) {
  const std::optional<std::string> Leap = NtpVariable(Answer, "leap");
  const std::optional<std::string> Stratum = NtpVariable(Answer, "stratum");
  // These two variables serve as the sign that the text really is ntpd's answer.
  if (!Leap || !Stratum)
    return std::nullopt;
  TTimeSourceAccount Account{.Service = "ntpd"};
  // The leap status is printed as two binary digits, so "10" means two, not ten.
  Account.Leap = *Leap == "00"   ? "none"
                 : *Leap == "01" ? "second to be inserted"
                 : *Leap == "10" ? "second to be deleted"
                                 : "not synchronised";
  if (*Leap == "11")
    return Account;
  Account.Stratum = Integer<int>(*Stratum);
  std::string Remote;
  for (const std::string_view Line : Lines(Answer))
    if (Line.starts_with('*') || Line.starts_with('o')) {
      // The mark is joined to the address, so it is cut off before the columns are split. If
      // several lines are marked, the last one stands.
      const std::vector<std::string_view> Columns = Words(Line.substr(1));
      if (Columns.size() >= 2) {
        Remote = std::string(Columns[0]);
        // A reference clock's refid stands between dots.
        const std::string_view Id = Columns[1];
        // ntpd gives its reference clocks pseudo-addresses beginning 127.127., which tell a user
        // little; for these the refid between the dots is shown, so ".PPS." becomes "PPS".
        if (Id.size() > 2 && Id.front() == '.' && Id.back() == '.' &&
            Remote.starts_with("127.127."))
          Remote = std::string(Id.substr(1, Id.size() - 2));
      }
    }
  const std::optional<std::string> Reference = NtpVariable(Answer, "refid");
  // Without a marked peer the refid variable from the system's list stands in, as ntpd wrote it.
  Account.Source = !Remote.empty() ? Remote : Reference ? *Reference : "";
  Account.UpdatedUnixS = NtpTimestamp(NtpVariable(Answer, "reftime").value_or(""));
  Account.LastOffsetS = Milliseconds(NtpVariable(Answer, "offset"));
  Account.RootDelayS = Milliseconds(NtpVariable(Answer, "rootdelay"));
  Account.RootDispersionS = Milliseconds(NtpVariable(Answer, "rootdisp"));
  return Account;
}

namespace {

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.remove_suffix(1);
  return Text;
}

// "0.0312500s"
std::optional<double> WindowsSeconds(std::string_view Text) {
  // The unit must be there: "0.0312500s" gives 0.03125, while a text without the final s gives
  // nothing.
  return Text.ends_with('s') ? Number(Text.substr(0, Text.size() - 1)) : std::nullopt;
}

} // namespace

std::string FirstWindowsServer(std::string_view RegistryServer) {
  const std::vector<std::string_view> Servers = Words(RegistryServer);
  // The setting lists servers between blanks, each with optional flags after a comma: "a,0x9
  // b,0x9" gives "a". With no comma find returns npos and substr keeps the whole word.
  return Servers.empty() ? "" : std::string(Servers[0].substr(0, Servers[0].find(',')));
}

// "Key: value" lines. The clock's own sources ("Local CMOS Clock", "Free-running System Clock")
// are no source.
std::optional<TTimeSourceAccount> WindowsTimeAccount(std::string_view Status,
                                                     std::string_view RegistryServer) {
  TTimeSourceAccount Account{.Service = "Windows Time"};
  bool Answered = false;
  for (const std::string_view Line : Lines(Status)) {
    // Only the first colon divides key from value, so a value may contain colons of its own.
    const std::size_t Colon = Line.find(':');
    if (Colon == std::string_view::npos)
      continue;
    const std::string_view Key = Trimmed(Line.substr(0, Colon));
    const std::string_view Value = Trimmed(Line.substr(Colon + 1));
    const std::vector<std::string_view> First = Words(Value);
    if (Key == "Leap Indicator") {
      // This line alone marks Status as an answer; without it the configured server is used below.
      Answered = true;
      // An empty value becomes '?', which falls through to "not synchronised" and spares reading
      // the front of an empty view.
      const char Bits = Value.empty() ? '?' : Value.front();
      Account.Leap = Bits == '0'   ? "none"
                     : Bits == '1' ? "second to be inserted"
                     : Bits == '2' ? "second to be deleted"
                                   : "not synchronised";
    } else if (Key == "Stratum" && !First.empty()) {
      // Takes the first word alone, as an explanation in brackets may follow the number.
      Account.Stratum = Integer<int>(First[0]);
    } else if (Key == "Source") {
      Account.Source =
          Value.starts_with("Local CMOS Clock") || Value.starts_with("Free-running System Clock")
              ? ""
              : FirstWindowsServer(Value);
    } else if (Key == "Root Delay") {
      Account.RootDelayS = WindowsSeconds(Value);
    } else if (Key == "Root Dispersion") {
      Account.RootDispersionS = WindowsSeconds(Value);
    } else if (Key == "Phase Offset") {
      Account.LastOffsetS = WindowsSeconds(Value);
    }
  }
  if (Answered)
    return Account;
  // Reached when the status held no leap line: the account then names the server from the
  // registry, with a note that marks it as merely configured. With no server there either, there
  // is no account.
  const std::string Configured = FirstWindowsServer(RegistryServer);
  if (Configured.empty())
    return std::nullopt;
  Account.Source = Configured + ConfiguredServerNote;
  return Account;
}

namespace {

using TClock = std::chrono::steady_clock;

// What is left of the service's time from Start.
std::chrono::milliseconds Left(TClock::time_point Start) {
  const auto Spent = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Start);
  // Never less than 1 ms, so that a first command which used up the time does not leave the second
  // with a zero or negative limit.
  return std::max(std::chrono::milliseconds(1), TimeServiceAnswerLimit - Spent);
}

std::optional<std::string> Answer(const std::vector<std::string>& Argv,
                                  std::chrono::milliseconds Limit) {
  TCommandResult Result = RunCommand(Argv, Limit);
  // Output counts only from a command that finished in time with exit code 0; anything a failed
  // one printed is dropped.
  if (Result.Outcome != TCommandOutcome::Finished || Result.ExitCode != 0)
    return std::nullopt;
  return std::move(Result.Output);
}

} // namespace

// One time limit for both questions: the service answers within it, or not at all.
std::optional<TTimeSourceAccount> AskChrony(const std::vector<std::string>& Chronyc) {
  const TClock::time_point Start = TClock::now();
  std::vector<std::string> Tracking = Chronyc;
  Tracking.insert(Tracking.end(), {"-c", "tracking"});
  const std::optional<std::string> TrackingText = Answer(Tracking, Left(Start));
  if (!TrackingText)
    return std::nullopt;
  std::vector<std::string> Sources = Chronyc;
  // With -N chronyc gives the sources' names as configured, not as found by reverse lookup.
  Sources.insert(Sources.end(), {"-c", "-N", "sources"});
  // Only the tracking answer is required. If the second command fails, an empty text is passed and
  // the account merely lacks the source's name.
  return ChronyAccount(*TrackingText, Answer(Sources, Left(Start)).value_or(""));
}

std::optional<TTimeSourceAccount> AskTimesyncd() {
  // The order of the three properties must stay in step with TimesyncdAccount, which reads them by
  // position.
  const std::optional<std::string> Text =
      Answer({"busctl", "--system", "get-property", "org.freedesktop.timesync1",
              "/org/freedesktop/timesync1", "org.freedesktop.timesync1.Manager", "ServerName",
              "ServerAddress", "NTPMessage"},
             TimeServiceAnswerLimit);
  return Text ? TimesyncdAccount(*Text) : std::nullopt;
}

std::optional<TTimeSourceAccount> AskNtpd() {
  // One run asks both questions, so the variables come first and the peers after them in one text.
  // -n keeps addresses numeric, which the 127.127. test in NtpdAccount relies on, and saves name
  // lookups.
  const std::optional<std::string> Text =
      Answer({"ntpq", "-n", "-c", "rv", "-c", "peers"}, TimeServiceAnswerLimit);
  return Text ? NtpdAccount(*Text) : std::nullopt;
}
