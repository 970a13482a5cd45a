// The application object's duties that need no widget library: the forms it owns, the one
// dispatch point, the error box's text and nesting, and who stays on top. Every backend compiles
// it; the backend's TApplicationPeer shows the box and starts the watches.
#include "toolkit/Forms.h"

#include "base/Exception.h"
#include "time/LocaleFormats.h"
#include "toolkit/backend/ApplicationPeer.h"

#include <algorithm>
#include <iostream>

TApplication* Application = nullptr;

namespace {

// The error box's text: a full stop is added unless the message ends in one or in a character
// that sorts before it.
std::string WithFullStop(std::string Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
    Message += '.';
  return Message;
}

} // namespace

TApplication::~TApplication() {
  for (const TFormEntry& Entry : FForms)
    Entry.Form->Hide();
  while (!FForms.empty()) {
    DestroyForm(FForms.back());
    FForms.pop_back();
  }
  Application = nullptr;
}

void TApplication::Initialize() {
  LoadLocaleFormats();
  FPeer->StartWatches(*this);
}

void TApplication::AddForm(TFormEntry Entry) {
  FForms.push_back(std::move(Entry));
  if (!FMainForm)
    FMainForm = FForms.back().Form;
}

void TApplication::DestroyForm(const TFormEntry& Entry) {
  Entry.Form->~TForm();
  ::operator delete(Entry.Storage);
  Entry.ResetReference();
}

bool TApplication::Dispatch(const std::function<void()>& Handler) noexcept {
  try {
    Handler();
    return true;
  } catch (const std::exception& Error) {
    ShowException(Error);
  } catch (...) {
    ShowException(Exception("Unknown error"));
  }
  return false;
}

void TApplication::ShowException(const std::exception& Error) {
  const std::string Text = WithFullStop(Error.what());
  if (FShowingException) {
    std::cerr << FTitle << ": " << Text << '\n';
    return;
  }
  FShowingException = true;
  SuspendTopMost(nullptr); // the box is no form: every window of the program stays below it
  try {
    FPeer->ShowErrorBox(FTitle, Text);
  } catch (...) {
    std::cerr << FTitle << ": " << Text << '\n';
  }
  RestoreTopMost();
  FShowingException = false;
}

void TApplication::SuspendTopMost(const TForm* Above) {
  FTopMostCovers.push_back(Above);
  ApplyTopMostCovers();
}

void TApplication::RestoreTopMost() {
  FTopMostCovers.pop_back();
  ApplyTopMostCovers();
}

// A form stays on top only while nothing covers it but itself.
void TApplication::ApplyTopMostCovers() {
  for (const TFormEntry& Entry : FForms)
    Entry.Form->SetTopMostSuspended(std::ranges::any_of(
        FTopMostCovers, [&Entry](const TForm* Above) { return Above != Entry.Form; }));
}

void TApplication::ScreensChanged() {
  for (const TFormEntry& Entry : FForms)
    if (Entry.Form->Visible())
      Entry.Form->KeepInReach();
}

void TApplicationPeer::ScreensChanged(TApplication& Application) {
  Application.ScreensChanged();
}

void TApplication::Run() {
  if (FTerminated)
    return;
  if (FMainForm && !FMainForm->Visible())
    FMainForm->Show();
  FPeer->RunMessageLoop();
}
