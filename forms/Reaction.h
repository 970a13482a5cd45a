#pragma once
// The reaction-time trainer: the observer's personal equation, measured in a series of 10 to 30
// trials of one kind. Unexpected events: a star that disappears or reappears 2 to 8 s after its
// last change; expected events: a marker that moves steadily towards a line. The observer holds
// the mouse button down on the field or on the large button and lets go at the event, as on Stop,
// or presses a reading key armed in the main window, which it lends the trainer while it shows.
// A series is of one device, the one its first answer came from, and its result is kept for its
// kind and device: a personal equation holds for the device it was measured with. Modal: the main
// window's clock keeps running meanwhile.
#include "record/ReactionSeries.h"
#include "settings/ReactionSettings.h"
#include "time/Reading.h"
#include "toolkit/Buttons.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

template <class TF> struct TFormDescription;
class TIniChanges;

class TReactionform : public TForm {
public:
  TReactionform();

  TPaintBox* PaintBox1 = nullptr;       // the field: the star, or the marker and its line
  TSpeedButton* SpeedButton1 = nullptr; // "Release Here"
  TLabel* Label1 = nullptr;             // what to do now
  TLabel* Label2 = nullptr;             // the last trial
  TLabel* Label3 = nullptr;             // the series' figures, or the last unexpected result
  TLabel* Label4 = nullptr;             // the rest of them, or the last expected result
  TLabel* Label5 = nullptr;             // where the times count from
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;   // which trials are left out as lapses
  TBitBtn* BitBtn1 = nullptr; // Unexpected Event: a new series
  TBitBtn* BitBtn2 = nullptr; // Expected Event: a new series
  TBitBtn* BitBtn3 = nullptr; // Finish: shows once the series has its 10 trials
  TBitBtn* BitBtn4 = nullptr; // Close
  TTimer* Timer1 = nullptr;   // the wait before the next star or marker
  TTimer* Timer2 = nullptr;   // the marker's frames

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void PaintBox1Paint(TObject* Sender);
  void PaintBox1Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Timer2Timer(TObject* Sender);
  // A press of the armed reading key Device (its name in the shortcut grammar): a release.
  void ReadingKeyPress(const std::string& Device);

  // The last result of Kind timed with Device: measured in this run, or as the settings file
  // keeps it (read when first asked for).
  const std::optional<TReactionResult>& Result(TReactionKind Kind,
                                               const std::string& Device = MouseDevice) const;

  // Adds the results measured in this run to the close's one write of the settings file.
  void AddSettings(TIniChanges& Changes) const;

  // The form description (Reaction.dfm.cpp).
  static const TFormDescription<TReactionform>& Description();

private:
  enum class TPhase {
    Idle,    // no series, or a finished one
    Waiting, // unexpected: the star will change when Timer1 ticks
    Changed, // unexpected: the star has changed; the release is the reaction
    Moving,  // expected: the marker moves towards the line
    Pause,   // expected: the next marker starts when Timer1 ticks
  };

  void Release(const std::string& Device);
  void EndTrial(int Ms);
  void ShowEdgeOnLine();
  void StartSeries(TReactionKind Kind);
  void ArmNextChange(int SinceLastChangeMs);
  void ChangeStar();
  void BeginApproach();
  void Finish();
  void Stop();
  void ShowProgress();
  void ShowStoredResults();
  std::string InstructionText(const char* Event) const;
  double MarkerLead(const TTimeReading& Reading) const;
  int RandomMs(int From, int To);

  TPhase FPhase = TPhase::Idle;
  std::optional<TReactionSeries> FSeries;
  std::optional<std::string> FSeriesDevice; // from the series' first answer on
  bool FStarShown = true;
  TTimeReading FEvent;     // the frame that showed the change, or the edge on the line, presented
  TTimeReading FPlanned;   // unexpected: when the next change is due; expected: when the edge
                           // reaches the line by the marker's steady motion
  double FMarkerLead = -1; // expected: the marker's leading edge, in field pixels
  double FMarkerSpeed = 0; // expected: pixels per millisecond, for this marker
  bool FEdgeShown = false; // expected: the frame with the edge on the line has been presented
  std::optional<TTimeReading> FReleasedEarly; // expected: a release before that frame
  std::mt19937 FRandom;
  using TSeriesKey = std::pair<TReactionKind, std::string>;              // the kind and the device
  mutable std::map<TSeriesKey, std::optional<TReactionResult>> FResults; // as far as asked for
  std::set<TSeriesKey> FMeasured; // in this run: to be written at the close
};

extern TReactionform* Reactionform;

// For tests: the draw of the waits and approaches, a number from From to To inclusive; an empty
// function restores the random one.
using TReactionRandom = std::function<int(int From, int To)>;
void SetReactionRandom(TReactionRandom Source);

// The settings file's name of a kind: "Unexpected", "Expected".
const char* ReactionKindKey(TReactionKind Kind);
