// The forms' duties that need no widget library: which frame a window shows, the size rules, the
// one close path, the showing, the frame of a modal showing, the stay-on-top suspension and the
// placements. The backend's form peer (toolkit/backend/FormPeer.h) puts what these decide on the
// system's window.
#include "toolkit/Forms.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/FormPeer.h"
#include "toolkit/backend/ModalPeer.h"
#include "toolkit/backend/Screens.h"

namespace {

// What a close request does as OnClose leaves it, starting from caHide. One whose handler did not
// complete keeps the window: caNone.
TCloseAction CloseAction(TForm& Form) {
  TCloseAction Action = caHide;
  return DispatchEvent(Form.OnClose(), &Form, Action) ? Action : caNone;
}

} // namespace

TForm::TForm() : TWinControl(nullptr, NewFormPeer(*this)) {
  UpdateWindowFlags();
}

// The children go first, while the window they sit in still stands.
TForm::~TForm() {
  DestroyComponents();
}

TFormPeer& TForm::FormPeer() const {
  return PeerOf<TFormPeer>(*this);
}

int TForm::ClientWidth() const {
  return FormPeer().ClientWidth();
}
int TForm::ClientHeight() const {
  return FormPeer().ClientHeight();
}

void TForm::SetClientWidth(int Value) {
  FormPeer().SetClientSize(Value, ClientHeight());
}
void TForm::SetClientHeight(int Value) {
  FormPeer().SetClientSize(ClientWidth(), Value);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  FormPeer().ApplyBorderStyle(Value);
  UpdateWindowFlags();
}

void TForm::SetColor(TColor Value) {
  FColor = Value;
  FormPeer().SetColor(Value);
}

// A shown window comes to the front and is active afterwards, whichever way it was switched.
void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle)
    return;
  FFormStyle = Value;
  UpdateWindowFlags();
  FormPeer().BringToFront();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  FBorderIcons = Value;
  UpdateWindowFlags();
}

void TForm::SetPopupMode(TPopupMode Value) {
  FPopupMode = Value;
  UpdateWindowFlags();
}

// A window of fixed size keeps the size it is fixed to.
void TForm::SetMinClientSize(int Width, int Height) {
  if (FBorderStyle == bsSizeable)
    FormPeer().SetMinClientSize(Width, Height);
}

// bsSingle and bsDialog have no sizing frame; a dialog has the dialog frame, which shows no icon,
// and neither minimize nor maximize. Maximize needs a sizing frame. A dialog, and a window that
// belongs to the main form, are framed as windows of the program.
void TForm::UpdateWindowFlags() {
  TWindowFrame Frame;
  Frame.Dialog = FBorderStyle == bsDialog;
  Frame.Sizeable = FBorderStyle == bsSizeable;
  Frame.OfTheProgram = Frame.Dialog || FPopupMode == pmAuto;
  Frame.SystemMenu = (FBorderIcons & biSystemMenu) != 0;
  Frame.MinimizeBox = (FBorderIcons & biMinimize) && !Frame.Dialog;
  Frame.MaximizeBox = (FBorderIcons & biMaximize) && Frame.Sizeable;
  Frame.StayOnTop = FFormStyle == fsStayOnTop && !FTopMostSuspended;
  FormPeer().ApplyWindowFrame(Frame);
}

// A window that belongs to the main form is made the active window as it shows.
void TForm::Show() {
  TFormPeer& Peer = FormPeer();
  const TForm* Main = Application ? Application->MainForm() : nullptr;
  const bool Owned = FPopupMode == pmAuto && Main && Main != this;
  if (Owned)
    Peer.BelongTo(*Main);
  if (!Peer.Showing()) {
    if (!FPlaced) {
      if (FPosition == poMainFormBeside)
        PlaceBesideMainForm();
      KeepInReach();
    }
    FPlaced = true;
    DispatchEvent(FOnShow, this);
  }
  Peer.ShowInFront(Owned);
}

void TForm::Hide() {
  FormPeer().Hide();
}

void TForm::Close() {
  if (FOwnedModal > 0)
    return;
  if (FModal) {
    SetModalResult(mrCancel);
    return;
  }
  const TCloseAction Action = CloseAction(*this);
  if (Action == caNone)
    return;
  if (this == Application->MainForm())
    Application->Terminate();
  else if (Action == caMinimize)
    FormPeer().Minimize();
  else
    Hide();
}

void TForm::PlaceOverMainForm() {
  TScreenRect MainFrame;
  TScreenRect WorkArea;
  if (!MainFormFrame(MainFrame, WorkArea))
    return;
  TScreenRect Frame;
  TScreenRect Client;
  FormPeer().FrameOnDesktop(Frame, Client);
  const TScreenPoint At = PlaceOver(MainFrame, Frame.Width, Frame.Height);
  SetBounds(At.X, At.Y, Width(), Height());
}

// The gap is 8 layout units; where no side fits, the main form's controls kept in reach are what
// the window covers the least of.
void TForm::PlaceBesideMainForm() {
  TScreenRect MainFrame;
  TScreenRect WorkArea;
  if (!MainFormFrame(MainFrame, WorkArea))
    return;
  TScreenRect Frame;
  TScreenRect Client;
  FormPeer().FrameOnDesktop(Frame, Client);
  const TScreenPoint At =
      PlaceBeside(MainFrame, Frame.Width, Frame.Height, WorkArea, FormPeer().DesktopPixels(8),
                  Application->MainForm()->KeptPartsOnDesktop());
  SetBounds(At.X, At.Y, Width(), Height());
}

// The title bar is the frame above the client area; the controls are taken where they stand in it.
std::vector<TScreenRect> TForm::KeptPartsOnDesktop() const {
  TScreenRect Frame;
  TScreenRect Client;
  FormPeer().FrameOnDesktop(Frame, Client);
  std::vector<TScreenRect> Parts;
  for (const TControl* Control : FKeptInReach) {
    TScreenRect Part = FormPeer().PlaceInClient(*Control);
    Part.Left += Client.Left;
    Part.Top += Client.Top;
    Parts.push_back(Part);
  }
  return Parts;
}

void TForm::KeepInReach() {
  TScreenRect Frame;
  TScreenRect Client;
  FormPeer().FrameOnDesktop(Frame, Client);
  std::vector<TScreenRect> Parts{{Frame.Left, Frame.Top, Frame.Width, Client.Top - Frame.Top}};
  const std::vector<TScreenRect> Kept = KeptPartsOnDesktop();
  Parts.insert(Parts.end(), Kept.begin(), Kept.end());
  const TScreenPoint Place = PlaceInReach(Frame, Parts, ScreenWorkAreas());
  if (Place != TScreenPoint{Frame.Left, Frame.Top})
    SetBounds(Place.X, Place.Y, Width(), Height());
}

bool TForm::MainFormFrame(TScreenRect& Frame, TScreenRect& WorkArea) const {
  const TForm* Main = Application ? Application->MainForm() : nullptr;
  if (!Main || Main == this)
    return false;
  Main->FormPeer().FrameAndWorkArea(Frame, WorkArea);
  return true;
}

bool TForm::EscapePressed() {
  if (!FCloseOnEscape)
    return false;
  Close();
  return true;
}

bool TForm::KeyPressed(const TShortCut& Key) {
  if (!FOnKeyDown)
    return false;
  DispatchEvent(FOnKeyDown, this, Key);
  return true;
}

void TForm::DoCreate() {
  DispatchEvent(FOnCreate, this);
}

void TForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (Value != mrNone && FModal)
    FModalPeer->Wake();
}

// The window is placed and shown in front while the others take no input, and the loop runs until
// ModalResult is set; afterwards the others take input again and the window that was active is
// active again. The system's part of each step is the modal peer's (toolkit/backend/ModalPeer.h).
TModalResult TForm::ShowModal() {
  const std::unique_ptr<TModalPeer> Modal = FormPeer().BeginModal();
  Application->SuspendTopMost(this);
  if (!FPlaced) {
    if (FPosition == poMainFormCenter)
      PlaceOverMainForm();
    KeepInReach();
  }
  FPlaced = true;
  Modal->DisableOthers();
  Show();
  Modal->Activate();

  FModalPeer = Modal.get();
  FModal = true;
  FModalResult = mrNone;
  while (FModalResult == mrNone && !Application->Terminated()) {
    if (!Modal->HandleMessages())
      break; // the session has ended
    if (FModalResult == mrNone)
      continue;
    // The close request is one like any other: OnClose may keep the window.
    FModal = false;
    const bool Kept = CloseAction(*this) == caNone;
    FModal = true;
    if (Kept)
      FModalResult = mrNone;
  }
  FModal = false;
  FModalPeer = nullptr;
  if (FModalResult == mrNone)
    FModalResult = mrCancel;

  Modal->Leave();
  Hide();
  Modal->Detach();
  Application->RestoreTopMost();
  Modal->ActivatePrevious();
  return FModalResult;
}

void TForm::BeginOwnedModal() {
  if (FOwnedModal++ == 0)
    PeerOf(*this).SetEnabled(false);
}

void TForm::EndOwnedModal() {
  if (--FOwnedModal == 0)
    PeerOf(*this).SetEnabled(true);
}

TOwnedModal::TOwnedModal(TForm& Owner) : FOwner(Owner) {
  FOwner.BeginOwnedModal();
}

TOwnedModal::~TOwnedModal() {
  FOwner.EndOwnedModal();
}

void TForm::SetTopMostSuspended(bool Suspended) {
  if (Suspended == FTopMostSuspended)
    return;
  FTopMostSuspended = Suspended;
  UpdateWindowFlags();
}
