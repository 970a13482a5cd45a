#include "toolkit/Forms.h"

#include "MainIcon.h"
#include "platform/Exception.h"
#include "platform/SessionEnd.h"
#include "platform/SettingsWatch.h"
#include "time/LocaleFormats.h"
#include "toolkit/qt/Hints.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/ProgramTitle.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QPixmap>

#include <iostream>

TApplication* Application = nullptr;

namespace {

QIcon MainIcon() {
  QIcon Icon;
  for (const int Size : {16, 24, 32, 48, 64, 128, 256})
    Icon.addPixmap(QPixmap::fromImage(RenderMainIcon(Size)));
  return Icon;
}

// The error box's text: a full stop is added unless the message ends in one or in a character
// that sorts before it.
std::string WithFullStop(std::string Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
    Message += '.';
  return Message;
}

} // namespace

// Qt's application object (made here unless one is running already, as in the tests) and the
// watches that turn the desktop's announcements into calls on the GUI thread.
class TApplicationPeer {
public:
  TApplicationPeer() {
    if (!QApplication::instance()) {
      // The window repaints two small labels a second. With shared-memory images the X server
      // answers every repaint with a completion event, which wakes two threads for nothing;
      // plain image requests cost the same for so few pixels and leave one wake-up a second.
      if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
      FOwnQApplication = std::make_unique<QApplication>(FArgc, FArgv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(MainIcon());
    FHints = std::make_unique<THintFilter>();
  }

  void StartWatches(TApplication& Application) {
    FSettingsWatch = std::make_unique<TSettingsChangeWatch>(
        [&Application] { Application.Dispatch(LoadLocaleFormats); });
    FSessionEndWatch =
        std::make_unique<TSessionEndWatch>([&Application] { Application.EndSession(); });
    // With X session management, the end of the session is asked for here first.
    FSessionManagerEnd = QObject::connect(qApp, &QGuiApplication::commitDataRequest,
                                          [&Application] { Application.EndSession(); });
  }

  ~TApplicationPeer() { QObject::disconnect(FSessionManagerEnd); }

  // A dialog of the main form while that shows (centred over it, in front of it); before it
  // shows, a dialog of no window of the program.
  static void ShowErrorBox(const std::string& Caption, const std::string& Text) {
    TForm* Main = Application->MainForm();
    QWidget* Owner = Main && Main->Visible() ? &Main->Peer().Widget() : nullptr;
    QMessageBox Box(QMessageBox::Critical, ToQString(Caption), ToQString(Text), QMessageBox::Ok,
                    Owner);
    Box.setTextFormat(Qt::PlainText);
    SetTransientForMainForm(Box);
    Box.exec();
  }

private:
  // Command-line arguments are ignored, Qt's own options included.
  int FArgc = 1;
  char FProgramName[9] = "varnetto";
  char* FArgv[2] = {FProgramName, nullptr};
  std::unique_ptr<QApplication> FOwnQApplication;
  std::unique_ptr<TSettingsChangeWatch> FSettingsWatch;
  std::unique_ptr<TSessionEndWatch> FSessionEndWatch;
  QMetaObject::Connection FSessionManagerEnd;
  std::unique_ptr<THintFilter> FHints;
};

TApplication::TApplication() : FPeer(std::make_unique<TApplicationPeer>()) {
  FTitle = ProgramTitle(QCoreApplication::applicationFilePath().toStdString());
  Application = this;
}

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

void TApplication::Run() {
  if (FTerminated)
    return;
  if (FMainForm && !FMainForm->Visible())
    FMainForm->Show();
  QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::EndSession() {
  FTerminated = true;
  QCoreApplication::exit(0);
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
  // While the box shows no window of the program stays on top of it.
  for (const TFormEntry& Entry : FForms)
    Entry.Form->SetTopMostSuspended(true);
  try {
    FPeer->ShowErrorBox(FTitle, Text);
  } catch (...) {
    std::cerr << FTitle << ": " << Text << '\n';
  }
  for (const TFormEntry& Entry : FForms)
    Entry.Form->SetTopMostSuspended(false);
  FShowingException = false;
}
