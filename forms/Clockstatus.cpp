#include "forms/Clockstatus.h"

#include "platform/TimeZone.h"
#include "time/ClockAssessment.h"
#include "time/Reading.h"
#include "time/TimeSourceText.h"
#include "toolkit/FormDescription.h"

TClockstatusform* Clockstatusform = nullptr;

TClockStepWatch& ClockStepsSeen() {
  static TClockStepWatch Watch;
  return Watch;
}

namespace {

std::string ZoneText(const TTimeZoneName& Zone, int OffsetSeconds) {
  std::string Text = Zone.Id.empty() ? "not known" : Zone.Id;
  if (!Zone.Abbreviation.empty() && Zone.Abbreviation != Zone.Id)
    Text += " (" + Zone.Abbreviation + ")";
  return Text + ", UTC" + UtcOffsetText(OffsetSeconds);
}

} // namespace

void ShowClockQuality(TMark& Mark, const TKernelClockState& State) {
  const TClockQuality Quality = ClockQuality(State);
  switch (Quality) {
  case TClockQuality::Good:
    Mark.SetSymbol(msCheck);
    Mark.SetColor(clGreen);
    break;
  case TClockQuality::LargeError:
  case TClockQuality::LeapSecond:
    Mark.SetSymbol(msWarning);
    Mark.SetColor(AmberColor);
    break;
  case TClockQuality::Unsynchronised:
    Mark.SetSymbol(msCross);
    Mark.SetColor(clRed);
    break;
  case TClockQuality::Unknown:
    Mark.SetSymbol(msQuestion);
    Mark.SetColor(ClockUnknownColor);
    break;
  }
  Mark.SetAccessibleName(ClockMarkName(Quality));
}

TClockstatusform::TClockstatusform() {
  LoadDescription(*this, Description());
}

// Each showing starts from a fresh look at the clock, not from what the window showed when it
// was last closed.
// The services are looked at on a worker, at the opening and every second while the window
// shows: the processes of a busy machine take a while to go through, and a service may take its
// time to answer; the window shows the latest answer without waiting for it.
void TClockstatusform::FormShow(TObject*) {
  WatchTimeServiceClosely(true);
  Timer1Timer(Timer1);
}

// Each refresh is armed for just after the next whole second, as the main window's clock is, so
// the UTC shown steps with the clock's seconds.
void TClockstatusform::Timer1Timer(TObject*) {
  ShowStatus();
  Timer1->SetEnabled(false);
  Timer1->SetInterval(MillisecondsToNextSecond(CurrentReading()));
  Timer1->SetEnabled(true);
}

void TClockstatusform::FormClose(TObject*, TCloseAction&) {
  Timer1->SetEnabled(false);
  WatchTimeServiceClosely(false);
}

// The kernel's state comes from its once-a-second cache, which the main window's clock shares.
void TClockstatusform::ShowStatus() {
  const TKernelClockState& State = RefreshKernelClockState();
  ShowClockQuality(*Mark1, State);
  Label1->SetCaption(ClockStatusText(State));
  Label9->SetCaption(State.Known ? State.StateText : "no answer: " + State.Problem);
  Label10->SetCaption(State.Known ? State.StatusText : "not known");
  Label11->SetCaption(MaximumErrorText(State));
  Label12->SetCaption(EstimatedErrorText(State));
  const std::optional<TTimeService> Service = LatestTimeService();
  Label13->SetCaption(TimeServiceText(Service));
  Label19->SetCaption(TimeSourceText(Service));
  const std::optional<TTimeSourceAccount> Account = Service ? Service->Account : std::nullopt;
  Label21->SetCaption(Account ? TimeSourceFiguresText(*Account) : "");
  Label23->SetCaption(Account ? TimeSourceUpdateText(*Account, UnixSeconds(CurrentReading())) : "");
  const std::optional<TSeenClockStep>& Step = ClockStepsSeen().LastSeen();
  Label17->SetCaption(Step ? SeenClockStepText(*Step) : "not since the program started");
  const TTimeReading Now = CurrentReading();
  Label14->SetCaption(ZoneText(CurrentTimeZoneName(), Now.UtcOffsetSeconds));
  Label15->SetCaption(
      FormatTimeValue("yyyy\"-\"mm\"-\"dd hh\":\"nn\":\"ss\" UTC\"", Now.Universal));
}
