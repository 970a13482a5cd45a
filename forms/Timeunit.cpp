#include "forms/Timeunit.h"

#include "forms/Clockstatus.h"
#include "forms/Eventlog.h"
#include "forms/Observer.h"
#include "forms/Reaction.h"
#include "forms/Readingkeys.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/SoundOutput.h"
#include "platform/SpeechOutput.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "settings/FormSettings.h"
#include "settings/ReadingKeySettings.h"
#include "time/ClockAssessment.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/FormDescription.h"
#include "toolkit/InputEvent.h"

TForm1* Form1 = nullptr;
std::optional<TTimeReading> StartTime;
std::optional<TTimeReading> StopTime;
int StartCount = 0;

namespace {

constexpr const char* LogFailingCaption = "Varnetto - event log not saved";

// A stored key the grammar does not read, or one that cannot be a reading key, is no key.
std::optional<TShortCut> StoredReadingKey(const std::string& Text) {
  const std::optional<TShortCut> Key = TryParseShortCut(Text);
  if (!Key || !MayBeReadingKey(*Key))
    return std::nullopt;
  return Key;
}

std::string ReadingKeyText(const std::optional<TShortCut>& Key) {
  return Key ? ShortCutText(*Key) : "";
}

// Start rises above Stop by a fifth, told apart without looking.
constexpr TTone StartTone{.Frequency = 880, .Length = std::chrono::milliseconds(80)};
constexpr TTone StopTone{.Frequency = 587, .Length = std::chrono::milliseconds(80)};

// The elapsed time as a listener takes it in: the hours and minutes only once there are any, each
// unit named, the seconds with their milliseconds ("Elapsed time 1 minute 0.250 seconds").
std::string SpokenElapsed(TimeValue Elapsed) {
  const auto Named = [&](const char* Element, const char* One, const char* Many) {
    const std::string Count = FormatTimeValue(Element, Elapsed);
    return std::string(Element) + "\" " + (Count == "1" ? One : Many) + " \"";
  };
  const bool Hours = FormatTimeValue("h", Elapsed) != "0";
  const bool Minutes = Hours || FormatTimeValue("n", Elapsed) != "0";
  return FormatTimeValue("\"Elapsed time \"" + (Hours ? Named("h", "hour", "hours") : "") +
                             (Minutes ? Named("n", "minute", "minutes") : "") + "s.zzz\" seconds\"",
                         Elapsed);
}

// The line is made and handed over after the labels are drawn; the disk is the writer's. The
// Event Log window lists what the log takes at once. The clock's state is the one the last tick
// read, the time service's the last look's on its worker: the click never waits for either.
void LogReading(TEventKind Kind, const TTimeReading& Reading, const std::string& Device,
                std::optional<TimeValue> Elapsed, std::optional<TClockStep> Step = std::nullopt) {
  const std::optional<TTimeServiceLook> Look = LatestTimeServiceLook();
  const std::string Line = EventLogLine(
      {.Run = ProgramRunId(),
       .Measurement = StartCount,
       .Kind = Kind,
       .Reading = Reading,
       .Elapsed = Elapsed,
       .Clock = LatestKernelClockState(),
       .ClockStepMs = Step ? std::optional<double>(Step->StepMs) : std::nullopt,
       .TimeService = Look ? std::optional<TTimeService>(Look->Service) : std::nullopt,
       .TimeServiceAgeS = Look ? std::chrono::duration<double>(SteadyNow() - Look->At).count() : 0,
       .Device = Device});
  ProgramEventLog().Append(Line);
  if (Eventlogform && ProgramEventLog().Enabled())
    Eventlogform->LineLogged(Line);
}

} // namespace

TForm1::TForm1() {
  LoadDescription(*this, Description());
}

// The style goes through Form1 as through any other window's reference.
void TForm1::FormCreate(TObject*) {
  Form1->SetFormStyle(fsStayOnTop);
  Topset->SetChecked(true);
  Label2->SetCaption(ShortDateText(CurrentDateTime()));
  ArmClock();
  Label5->SetCaption("");
  Label6->SetCaption("");
  Label7->SetCaption("");
  const TFormPlacement Placement = ReadFormPlacement();
  Form1->SetLeft(Placement.Left);
  Form1->SetTop(Placement.Top);
  Topset->SetChecked(Placement.AlwaysOnTop);
  Form1->SetFormStyle(Topset->Checked() ? fsStayOnTop : fsNormal);
  const TOptions Options = ReadOptions();
  UniversalTime1->SetChecked(Options.UniversalTime);
  if (UniversalTime1->Checked())
    ShowScale();
  ShowClockState();
  WatchTimeService();
  NightColours1->SetChecked(Options.NightColours);
  ShowColorScheme();
  const TSoundOptions Sound = ReadSoundOptions();
  ReadingTones1->SetChecked(Sound.ReadingTones);
  SecondBeeps1->SetChecked(Sound.SecondBeeps);
  SpokenResults1->SetChecked(Sound.SpokenResults);
  ShowSoundState();
  ProgramSound().SetBeeps(SecondBeeps1->Checked());
  // Last, so that a key another program holds is shown once the window is made.
  const TReadingKeyTexts Keys = ReadReadingKeys();
  ArmReadingKeys(StoredReadingKey(Keys.Start), StoredReadingKey(Keys.Stop));
}

// Time first, then the date, each from a reading of its own: across midnight the old day's last
// second may stand beside the new date for one tick, never a new time beside the old date. The
// next tick is armed last, from the freshest reading. The time's reading also tells whether the
// clock was set since the last tick.
void TForm1::Timer1Timer(TObject*) {
  const TTimeReading Now = CurrentReading();
  Label1->SetCaption(LongTimeText(Shown(Now)));
  Label2->SetCaption(ShortDateText(Shown(CurrentReading())));
  ClockStepsSeen().Observe(Now);
  ShowLogState();
  ShowClockState();
  ShowSoundState();
  ArmClock();
}

// Enabling the running clock changes nothing; the reading follows it at once, and the lines are
// drawn after the reading. The reading is the clock at the instant of the release (or key press)
// as the display server stamped it, so the program's own delay in getting to it does not enter.
void TForm1::SpeedButton1Click(TObject*) {
  Start(MouseDevice);
}

void TForm1::Start(const std::string& Device) {
  Timer1->SetEnabled(true);
  StartTime = CurrentReading(InputEventAge());
  FLastReadingWasStart = true;
  StopTime.reset();
  ++StartCount;
  ShowResultReadings();
  Label6->SetCaption("");
  Label7->SetCaption("");
  Mark3->SetVisible(false);
  LogReading(TEventKind::Start, *StartTime, Device, std::nullopt);
  PlayReadingTone(StartTone);
}

void TForm1::SpeedButton2Click(TObject*) {
  Stop(MouseDevice);
}

// The reading comes first, at the release's own instant as Start's, so the release is what we
// time. The elapsed time is that of the universal scale, so a change of zone or daylight-saving
// time between the readings does not enter; a Stop before the start passed midnight. Without a
// Start since the program started, the time is counted from midnight of the scale shown. The
// lines show the wall clock's time as they always do; a clock set between Start and Stop is said
// by the mark beside them.
void TForm1::Stop(const std::string& Device) {
  const TTimeReading Reading = CurrentReading(InputEventAge());
  FLastReadingWasStart = false;
  StopTime = Reading;
  ShowResultReadings();
  const TimeValue Elapsed =
      StartTime ? UniversalElapsed(*StartTime, Reading) : TimeOfDay(Shown(Reading));
  Label7->SetCaption(FormatTimeValue("\"Elapsed time = \"hh:nn:ss.zzz", Elapsed));
  const std::optional<TClockStep> Step =
      StartTime ? ClockStepBetween(*StartTime, Reading) : std::nullopt;
  Mark3->SetVisible(Step.has_value());
  LogReading(TEventKind::Stop, Reading, Device, Elapsed, Step);
  PlayReadingTone(StopTone);
  SpeakResult(Elapsed);
}

// The dialogs run their own loops in here; what they return tells nothing.
void TForm1::About1Click(TObject*) {
  Aboutbox->ShowModal();
}

void TForm1::Instructions1Click(TObject*) {
  Instructform->ShowModal();
}

// The check mark first, then the style, so the two agree again when the style takes effect.
void TForm1::TopsetClick(TObject*) {
  if (Topset->Checked()) {
    Topset->SetChecked(false);
    Form1->SetFormStyle(fsNormal);
  } else {
    Topset->SetChecked(true);
    Form1->SetFormStyle(fsStayOnTop);
  }
}

// Left and Top are the frame's place on the desktop; a minimized window keeps the place it had.
// The options go with the place only once the user has changed one; the other windows' keys go
// into the same one change of the file.
void TForm1::FormClose(TObject*, TCloseAction&) {
  TIniChanges More;
  if (Eventlogform)
    Eventlogform->AddSettings(More);
  if (Reactionform)
    Reactionform->AddSettings(More);
  if (Observerform)
    Observerform->AddSettings(More);
  if (FReadingKeysChanged)
    AddReadingKeys(More, {.Start = ReadingKeyText(FStartKey), .Stop = ReadingKeyText(FStopKey)});
  if (FSoundChanged)
    AddSoundOptions(More, {.ReadingTones = ReadingTones1->Checked(),
                           .SecondBeeps = SecondBeeps1->Checked(),
                           .SpokenResults = SpokenResults1->Checked()});
  WriteFormPlacement({.Left = Left(), .Top = Top(), .AlwaysOnTop = Topset->Checked()},
                     FOptionsChanged
                         ? std::optional<TOptions>({.UniversalTime = UniversalTime1->Checked(),
                                                    .NightColours = NightColours1->Checked()})
                         : std::nullopt,
                     More);
}

void TForm1::UniversalTime1Click(TObject*) {
  UniversalTime1->SetChecked(!UniversalTime1->Checked());
  FOptionsChanged = true;
  ShowScale();
}

// The result lines as they stand, one per line; nothing when none is shown.
void TForm1::CopyResults1Click(TObject*) {
  std::string Text;
  for (const TLabel* Line : {Label5, Label6, Label7})
    if (!Line->Caption().empty())
      Text += Line->Caption() + "\n";
  if (!Text.empty())
    Clipboard()->SetAsText(Text);
}

// Modeless: the window opens, or comes to the front, and this returns at once.
void TForm1::EventLog1Click(TObject*) {
  Eventlogform->Show();
}

// Modeless, as the Event Log window.
void TForm1::ClockStatus1Click(TObject*) {
  Clockstatusform->Show();
}

// Modal, as About is: the clock goes on ticking meanwhile. The reading keys armed are lent to it
// while it shows, so that a series can time the key the readings are taken with.
void TForm1::ReactionTime1Click(TObject*) {
  LendReadingKeys(Reactionform);
  try {
    Reactionform->ShowModal();
  } catch (...) {
    LendReadingKeys(nullptr);
    throw;
  }
  LendReadingKeys(nullptr);
}

void TForm1::LendReadingKeys(TReactionform* Trainer) {
  for (TGlobalKey* Grab : {FStartGrab.get(), FStopGrab.get()})
    if (Grab)
      Grab->LendTo(Trainer, [Trainer](TObject* Sender) {
        Trainer->ReadingKeyPress(ShortCutText(static_cast<TGlobalKey*>(Sender)->Key()));
      });
}

// The keys armed now would not reach the window: they are let go while it shows (it starts from
// them, as they stay the keys chosen), and it arms the keys it shows as it closes.
void TForm1::ReadingKeys1Click(TObject*) {
  FStartGrab.reset();
  FStopGrab.reset();
  ShowReadingKeys();
  Readingkeysform->ShowModal();
}

// The press is handled as a click on the button would be, at the press's instant. One key for
// both takes a Stop after a Start, by key or mouse, and a Start otherwise.
void TForm1::ReadingKeyPress(TObject* Sender) {
  const bool TakesStop =
      Sender == FStopGrab.get() || (!FStopGrab && FStopKey == FStartKey && FLastReadingWasStart);
  const std::string Device = ShortCutText(static_cast<TGlobalKey*>(Sender)->Key());
  if (TakesStop)
    Stop(Device);
  else
    Start(Device);
}

std::vector<TShortCut> TForm1::ArmedReadingKeys() const {
  std::vector<TShortCut> Keys;
  for (const TGlobalKey* Grab : {FStartGrab.get(), FStopGrab.get()})
    if (Grab)
      Keys.push_back(Grab->Key());
  return Keys;
}

void TForm1::SetReadingKeys(std::optional<TShortCut> Start, std::optional<TShortCut> Stop) {
  FReadingKeysChanged = true;
  ArmReadingKeys(Start, Stop);
}

// Both keys are taken before either is kept, so a refusal leaves none armed.
void TForm1::ArmReadingKeys(const std::optional<TShortCut>& Start,
                            const std::optional<TShortCut>& Stop) {
  FStartGrab.reset();
  FStopGrab.reset();
  FStartKey = Start;
  FStopKey = Stop;
  ShowReadingKeys();
  const auto Take = [this](const std::optional<TShortCut>& Key) {
    return Key ? std::make_unique<TGlobalKey>(*Key,
                                              [this](TObject* Sender) { ReadingKeyPress(Sender); })
               : nullptr;
  };
  std::unique_ptr<TGlobalKey> StartGrab = Take(Start);
  std::unique_ptr<TGlobalKey> StopGrab = Stop == Start ? nullptr : Take(Stop);
  FStartGrab = std::move(StartGrab);
  FStopGrab = std::move(StopGrab);
  ShowReadingKeys();
}

// The mark shows while a key is armed, its hint naming the keys.
void TForm1::ShowReadingKeys() {
  const bool Armed = FStartGrab || FStopGrab;
  Mark4->SetVisible(Armed);
  if (!Armed)
    return;
  const std::string Hint =
      FStartKey == FStopKey
          ? "Reading key: " + ShortCutText(*FStartKey) + " takes Start and Stop in turn"
          : "Reading keys: " +
                (FStartGrab ? "Start " + ShortCutText(*FStartKey) : std::string("no Start")) +
                ", " + (FStopGrab ? "Stop " + ShortCutText(*FStopKey) : std::string("no Stop"));
  Mark4->SetHint(Hint);
  Mark4->SetShowHint(true);
  Mark4->SetAccessibleName(Hint);
}

// Every window of the program follows, the ones not made yet included.
void TForm1::NightColours1Click(TObject*) {
  NightColours1->SetChecked(!NightColours1->Checked());
  FOptionsChanged = true;
  ShowColorScheme();
}

void TForm1::ReadingTones1Click(TObject*) {
  ReadingTones1->SetChecked(!ReadingTones1->Checked());
  FSoundChanged = true;
}

// The beeps start with the first second the stream can reach; switched off, a beep sounding
// plays to its end and no other follows.
void TForm1::SecondBeeps1Click(TObject*) {
  SecondBeeps1->SetChecked(!SecondBeeps1->Checked());
  FSoundChanged = true;
  ProgramSound().SetBeeps(SecondBeeps1->Checked());
}

// Switched on, the speech service is asked for the first time; the item shows its answer.
void TForm1::SpokenResults1Click(TObject*) {
  SpokenResults1->SetChecked(!SpokenResults1->Checked());
  FSoundChanged = true;
  ShowSoundState();
}

// The profile for reports, entered before the night as well as from a report; modeless, as the
// report window is.
void TForm1::Observer1Click(TObject*) {
  Observerform->Show();
}

TimeValue TForm1::Shown(const TTimeReading& Reading) const {
  return UniversalTime1->Checked() ? Reading.Universal : Reading.Local;
}

// The start and stop lines are instants and follow the scale; the elapsed line is a duration and
// stays. The live clock follows at once rather than at the next tick, and a time of day not yet
// shown stays empty.
void TForm1::ShowScale() {
  Label4->SetCaption(UniversalTime1->Checked() ? "UTC:" : "Time:");
  ShowResultReadings();
  if (!Label1->Caption().empty())
    Label1->SetCaption(LongTimeText(Shown(CurrentReading())));
  Label2->SetCaption(ShortDateText(Shown(CurrentReading())));
}

// The start and stop lines of the current measurement on the scale shown.
void TForm1::ShowResultReadings() {
  const char* Scale = UniversalTime1->Checked() ? "\" UTC\"" : "";
  if (StartTime)
    Label5->SetCaption(FormatTimeValue(std::string("\"Start time = \"hh:nn:ss.zzz") + Scale,
                                       TimeOfDay(Shown(*StartTime))));
  if (StopTime)
    Label6->SetCaption(FormatTimeValue(std::string("\"Stop time = \"hh:nn:ss.zzz") + Scale,
                                       TimeOfDay(Shown(*StopTime))));
}

// The writer thread keeps its state where the tick can read it without waiting. The title bar is
// the window manager's, which night colours do not reach: the mark in the window says it too.
void TForm1::ShowLogState() {
  const bool Failing = ProgramEventLog().State() == TEventLogState::Failing;
  SetCaption(Failing ? LogFailingCaption : Description().Caption);
  Mark2->SetVisible(Failing);
}

// The kernel is asked at most once a second; the readings between take what it last said. The
// mark's own hint says the state in words; the window's hint stays over every other part.
void TForm1::ShowClockState() {
  const TKernelClockState& State = RefreshKernelClockState();
  ShowClockQuality(*Mark1, State);
  if (const std::string Hint = ClockMarkHint(State); Hint != Mark1->Hint()) {
    Mark1->SetHint(Hint);
    Mark1->SetShowHint(true);
  }
}

// Set while the window is being made, before anything shows, the first frame of every window is
// already drawn in it.
void TForm1::ShowColorScheme() {
  SetColorScheme(NightColours1->Checked() ? TColorScheme::Night : TColorScheme::Normal);
}

// The workers keep the services' answers where the tick reads them without waiting. Without a
// service an item stays as the observer left it, only greyed, and the file keeps its value. The
// speech service is asked only once the spoken results are on: a program that never speaks starts
// no speech service.
void TForm1::ShowSoundState() {
  const bool Sound = ProgramSound().State() != TSoundState::Unavailable;
  const char* SoundSuffix = Sound ? "" : NoSoundSuffix;
  FSpeechAsked = FSpeechAsked || (Sound && SpokenResults1->Checked());
  const bool Speech = !FSpeechAsked || ProgramSpeech().State() != TSoundState::Unavailable;
  const auto Show = [](TMenuItem& Item, const char* Caption, const char* Suffix) {
    Item.SetEnabled(*Suffix == 0);
    Item.SetCaption(std::string(Caption) + Suffix);
  };
  Show(*ReadingTones1, ReadingTonesCaption, SoundSuffix);
  Show(*SecondBeeps1, SecondBeepsCaption, SoundSuffix);
  Show(*SpokenResults1, SpokenResultsCaption,
       !Sound   ? NoSoundSuffix
       : Speech ? ""
                : NoSpeechSuffix);
}

// The reading is taken, shown and logged before this; the tone only joins the worker's queue.
void TForm1::PlayReadingTone(const TTone& Tone) {
  if (ReadingTones1->Checked() && ReadingTones1->Enabled())
    ProgramSound().Play(Tone);
}

// After the Stop's tone, handed to the speech worker: the service speaks on its own, over the
// beeps, which its sound does not move.
void TForm1::SpeakResult(TimeValue Elapsed) {
  if (SpokenResults1->Checked() && SpokenResults1->Enabled())
    ProgramSpeech().Say(SpokenElapsed(Elapsed));
}

// Each tick is armed for just after the next whole second of a fresh reading, so the display
// changes with the clock's second and finds its phase again after the clock was stepped or the
// machine slept. Disabling first makes the timer start its interval anew, even an equal one.
void TForm1::ArmClock() {
  const int Interval = MillisecondsToNextSecond(CurrentReading());
  Timer1->SetEnabled(false);
  Timer1->SetInterval(Interval);
  Timer1->SetEnabled(true);
}
