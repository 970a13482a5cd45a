#pragma once
// Extra controls: the panel, the bevel, the mark and the timer.
#include "platform/SteadyClock.h"
#include "toolkit/Controls.h"

#include <memory>
#include <string>

// The panel's edge: none, or a 1-pixel line that looks raised or lowered.
enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container on its parent's colour, with no caption and no tab stop.
class TPanel : public TWinControl {
public:
  explicit TPanel(TWinControl& Parent);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);

private:
  TBevelCut FBevelOuter = bvRaised;
};

enum TBevelShape { bsBox };
enum TBevelStyle { bsLowered, bsRaised };

// A frame only: it draws its edge, lets what lies under it show and takes no mouse input.
class TBevel : public TControl {
public:
  explicit TBevel(TWinControl& Parent);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle Value);

private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// What a mark shows. Each symbol has an outline of its own, so marks stay apart whatever their
// colours: a filled disc with a tick, a filled triangle with "!", a filled square with a cross,
// an open ring with "?", a filled page with its corner turned down and a cross on it, a filled
// diamond with a step in it, and a key cap seen from above.
enum TMarkSymbol { msCheck, msWarning, msCross, msQuestion, msPageCross, msStep, msKey };

// A small symbol in a colour, telling a state at a glance. It takes no input: the focus, clicks
// and right clicks go to what lies beneath it. Over it shows its own hint, else its parent's. A
// screen reader reads it as an image by its accessible name.
class TMark : public TControl {
public:
  explicit TMark(TWinControl& Parent);

  TMarkSymbol Symbol() const { return FSymbol; }
  void SetSymbol(TMarkSymbol Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  const std::string& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& Value);

private:
  TMarkSymbol FSymbol = msQuestion;
  TColor FColor = clWindowText;
  std::string FAccessibleName;
};

class TCanvasPeer;

// What a paint box draws with, valid only while its OnPaint runs. Coordinates are the box's
// pixels; a rectangle runs from Left, Top up to but not including Right, Bottom. Colours are
// toolkit colours, so the program's colour scheme reaches every pixel drawn.
class TCanvas {
public:
  explicit TCanvas(TCanvasPeer& Peer) : FPeer(Peer) {}

  // A dark scene is drawn light on dark, as the sky is: night colours then keep its dark parts
  // dark and its light parts red (ShownSceneColor), where a window's light paper turns black.
  bool DarkScene() const { return FDarkScene; }
  void SetDarkScene(bool Value) { FDarkScene = Value; }

  // The fill of FillRect, Rectangle and Ellipse; the line of Rectangle, Ellipse and LineTo.
  void SetBrushColor(TColor Value);
  void SetPenColor(TColor Value);

  void FillRect(int Left, int Top, int Right, int Bottom);
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void Ellipse(int Left, int Top, int Right, int Bottom);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);

private:
  TColor Shown(TColor Value) const;

  TCanvasPeer& FPeer;
  bool FDarkScene = false;
};

class TPaintBoxPeer;

// A field that the program draws itself in OnPaint. Only the left mouse button clicks it: the
// click comes at the release over the box after a press on it, as on a speed button. It takes no
// keyboard focus. Screen readers know it by AccessibleName.
class TPaintBox : public TControl {
public:
  explicit TPaintBox(TWinControl& Parent);

  // OnPaint runs through the application's dispatch, with Canvas() valid meanwhile.
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  TCanvas& Canvas();

  // Asks for a repaint when the loop next runs.
  void Invalidate();
  // Paints at once and returns when the frame is on the display server's side: on X11 once the
  // paint has been handed over and a round trip to the server has come back, so that a clock
  // read right after is the moment the server has the frame (the screen shows it at its next
  // refresh).
  void Present();

  void SetAccessibleName(const std::string& Value);

  // A click as the mouse gives it: OnClick through the application's dispatch.
  void Click();
  // A paint as the system asks for it: OnPaint through the application's dispatch.
  void Paint();

private:
  TPaintBoxPeer& PaintBoxPeer() const;
  TCanvas FCanvas;
  TNotifyEvent FOnPaint;
  TNotifyEvent FOnClick;
};

class TTimerPeer;

// Ticks every Interval milliseconds while Enabled, Interval non-zero and OnTimer set. A tick is a
// message of the GUI thread: it never cuts into a running handler, and ticks that fall due
// meanwhile do not pile up. Setting Enabled or Interval to the value it has does nothing. While
// a test's steady clock is in place (platform/SteadyClock.h) when the timer is set, its ticks are
// that clock's timers, each Interval after the one before, and come as the test advances it.
class TTimer : public TComponent {
public:
  TTimer();
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  // Raises EOutOfResources "Not enough timers available" when the system refuses a timer; the
  // timer then counts as enabled all the same, so enabling it again asks nothing more.
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);
  // A precise timer ticks to the millisecond; an ordinary one may be moved by a few percent of
  // its interval, early or late, so that the system can wake up for several timers at once.
  bool Precise() const { return FPrecise; }
  void SetPrecise(bool Value);

  // A tick as the system gives it: OnTimer through the application's dispatch.
  void Tick();

private:
  void UpdateTimer();
  void TickOnTestClock();

  std::unique_ptr<TTimerPeer> FPeer;
  TClockTimer FTestClockTick;
  bool FEnabled = true;
  int FInterval = 1000;
  bool FPrecise = false;
  TNotifyEvent FOnTimer;
};

// For tests: while set, every request for a system timer is refused as if none were left.
void SetTimersRefused(bool Refused);
