#pragma once
// The time service's own account of where the clock's time comes from, asked through the
// service's local interface: chronyc (chronyd's command port on localhost, or its socket),
// systemd-timesyncd's object on the system bus (through busctl), ntpq's mode-6 query of the local
// ntpd. Nothing here goes to the network beyond the machine itself. The answers' texts are read
// by plain functions, which the tests feed with the services' own output.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TTimeSourceAccount {
  std::string Service{}; // "chrony", "systemd-timesyncd", "ntpd"
  // The selected source: a server's name and address, "ntp.example.org (192.0.2.1)", its address
  // alone, or a reference clock, "PPS", "GPS"; empty when the service has selected none.
  std::string Source{};
  std::optional<int> Stratum = std::nullopt;
  std::optional<double> LastOffsetS =
      std::nullopt; // the clock's last measured offset from the source
  std::optional<double> RmsOffsetS = std::nullopt; // the offsets' long-term average, where given
  std::optional<double> RootDelayS = std::nullopt; // to the primary reference, both ways
  std::optional<double> RootDispersionS = std::nullopt; // the error accumulated on the way from it
  std::string Leap{}; // "none", "second to be inserted", "second to be deleted",
                      // "not synchronised"; empty when not said
  std::optional<double> UpdatedUnixS =
      std::nullopt; // when the service last corrected from the source

  bool operator==(const TTimeSourceAccount&) const = default;
};

// The longest a service may take to answer before it counts as not answering.
inline constexpr std::chrono::milliseconds TimeServiceAnswerLimit{100};

// The answers' texts. None when the text is not the service's answer; a service that answers
// that it has no source gives an account with an empty Source.
// chronyc -c tracking, and chronyc -c -N sources (for the selected source's configured name).
std::optional<TTimeSourceAccount> ChronyAccount(std::string_view Tracking,
                                                std::string_view Sources);
// busctl get-property of the Manager's ServerName, ServerAddress and NTPMessage, in that order.
std::optional<TTimeSourceAccount> TimesyncdAccount(std::string_view Properties);
// ntpq -n -c rv -c peers.
std::optional<TTimeSourceAccount> NtpdAccount(std::string_view Answer);

// w32tm /query /status, as English Windows words it; RegistryServer the server that the Windows
// Time service's parameters name (NtpServer), which is the configured one and not necessarily
// the one last used: a Source from there says so.
std::optional<TTimeSourceAccount> WindowsTimeAccount(std::string_view Status,
                                                     std::string_view RegistryServer);
// What follows a server that the service's settings name: it is not said to be in use.
inline constexpr const char* ConfiguredServerNote = " (configured, not necessarily the one used)";

// The first server of the service's NtpServer list ("time.windows.com,0x9 time.nist.gov,0x9"),
// without its flags; empty for an empty list.
std::string FirstWindowsServer(std::string_view RegistryServer);

// The queries, each within TimeServiceAnswerLimit; none when the service did not answer. Chronyc
// is the client program chrony's queries run: a test names a socket of its own after it.
std::optional<TTimeSourceAccount> AskChrony(const std::vector<std::string>& Chronyc = {"chronyc"});
std::optional<TTimeSourceAccount> AskTimesyncd();
std::optional<TTimeSourceAccount> AskNtpd();
