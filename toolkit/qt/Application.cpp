#include "toolkit/Forms.h"

#include "base/Exception.h"
#include "platform/SessionEnd.h"
#include "platform/SettingsWatch.h"
#include "time/LocaleFormats.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Resources.h"
#include "toolkit/backend/ApplicationPeer.h"
#include "toolkit/qt/DisplayChoice.h"
#include "toolkit/qt/Hints.h"
#include "toolkit/qt/LocaleData.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/ProgramTitle.h"
#include "toolkit/qt/ServerTime.h"
#include "toolkit/qt/Style.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QIcon ToQIcon(const TIconResource& Resource) {
  QIcon Icon;
  for (const TIconImage& Image : Resource) {
    const QImage Pixels(reinterpret_cast<const uchar*>(Image.Pixels.data()), Image.Size, Image.Size,
                        QImage::Format_ARGB32);
    Icon.addPixmap(QPixmap::fromImage(Pixels)); // the pixmap holds a copy
  }
  return Icon;
}

std::optional<std::string> EnvironmentValue(const char* Name) {
  const QByteArray Value = qgetenv(Name);
  if (Value.isEmpty())
    return std::nullopt;
  return Value.toStdString();
}

TDisplayEnvironment DisplayEnvironment() {
  return {EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("DISPLAY"),
          EnvironmentValue("WAYLAND_DISPLAY"), EnvironmentValue("XDG_SESSION_TYPE")};
}

// While Qt opens the display, the one fatal error it can raise is that no window system could be
// opened. Qt would abort with advice to reinstall; the program says what it needs and exits. Qt's
// own lines about the attempt are held back until the outcome is known, and then follow.
TDisplayEnvironment OpeningEnvironment;
std::vector<std::string> OpeningMessages;

void PrintOpeningMessages(const char* Indent) {
  for (const std::string& Line : OpeningMessages)
    std::fprintf(stderr, "%s%s\n", Indent, Line.c_str());
  OpeningMessages.clear();
}

[[noreturn]] void ExitForWantOfADisplay() {
  std::fprintf(stderr, "%s\n", NoDisplayMessage(OpeningEnvironment).c_str());
  if (!OpeningMessages.empty())
    std::fputs("Qt's report of the attempt:\n", stderr);
  PrintOpeningMessages("  ");
  std::_Exit(1);
}

void OnMessageWhileOpening(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  if (Type == QtFatalMsg)
    ExitForWantOfADisplay();
  OpeningMessages.push_back(qFormatLogMessage(Type, Context, Text).toStdString());
}

} // namespace

// Qt's application object (made here unless one is running already, as in the tests) and the
// watches that turn the desktop's announcements into calls on the GUI thread.
class TQtApplicationPeer : public TApplicationPeer {
public:
  explicit TQtApplicationPeer(const std::string& Name) : FProgramName(Name) {
    if (!QApplication::instance()) {
      // The window repaints two small labels a second. With shared-memory images the X server
      // answers every repaint with a completion event, which wakes two threads for nothing;
      // plain image requests cost the same for so few pixels and leave one wake-up a second.
      if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
      OpenDisplay();
      // On X the name is the windows' class (WM_CLASS), which the desktop entry's StartupWMClass
      // matches: both its parts, from the first argument and the application name.
      QCoreApplication::setApplicationName(QString::fromStdString(Name));
    }
    QApplication::setQuitOnLastWindowClosed(false);
    StartServerTimeCalibration();
    UseSchemeStyle();
    if (const TIconResource* Icon = FindIconResource(MainIconName))
      QApplication::setWindowIcon(ToQIcon(*Icon));
    FHints = std::make_unique<THintFilter>();
    FTextCursors = std::make_unique<TTextCursorPainter>();
  }

  void StartWatches(TApplication& Application) override {
    FSettingsWatch = std::make_unique<TSettingsChangeWatch>(
        [&Application] { Application.Dispatch(LoadLocaleFormats); });
    FSessionEndWatch =
        std::make_unique<TSessionEndWatch>([&Application] { Application.EndSession(); });
    // With X session management, the end of the session is asked for here first.
    FSessionManagerEnd = QObject::connect(qApp, &QGuiApplication::commitDataRequest,
                                          [&Application] { Application.EndSession(); });
    WatchScreens(Application);
  }

  ~TQtApplicationPeer() override { QObject::disconnect(FSessionManagerEnd); }

  void RunMessageLoop() override { QApplication::exec(); }

  // A dialog of the main form while that shows (centred over it, in front of it); before it
  // shows, a dialog of no window of the program.
  void ShowErrorBox(const std::string& Caption, const std::string& Text) override {
    TForm* Main = Application->MainForm();
    QWidget* Owner = Main && Main->Visible() ? &WidgetOf(*Main) : nullptr;
    QMessageBox Box(QMessageBox::Critical, ToQString(Caption), ToQString(Text), QMessageBox::Ok,
                    Owner);
    Box.setTextFormat(Qt::PlainText);
    SetTransientForMainForm(Box);
    Box.exec();
  }

private:
  // A screen that comes or goes, or a work area that changes, is looked at once Qt has settled
  // its list of screens.
  void WatchScreens(TApplication& Application) {
    FScreensWatch = std::make_unique<QObject>();
    QObject* const Watch = FScreensWatch.get();
    const auto Changed = [Watch, &Application] {
      QTimer::singleShot(0, Watch, [&Application] {
        Application.Dispatch([&Application] { TApplicationPeer::ScreensChanged(Application); });
      });
    };
    const auto WatchScreen = [Watch, Changed](const QScreen* Screen) {
      QObject::connect(Screen, &QScreen::availableGeometryChanged, Watch, Changed);
    };
    for (const QScreen* Screen : QGuiApplication::screens())
      WatchScreen(Screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, Watch,
                     [WatchScreen, Changed](const QScreen* Screen) {
                       WatchScreen(Screen);
                       Changed();
                     });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, Watch, Changed);
  }

  void OpenDisplay() {
    OpeningEnvironment = DisplayEnvironment();
    const TDisplayKind Kind = ChooseDisplay(OpeningEnvironment);
    if (Kind == TDisplayKind::None)
      ExitForWantOfADisplay();
    FPlatformList = QtPlatformList(Kind);
    if (!FPlatformList.empty()) {
      FArgv[FArgc++] = FPlatformOption;
      FArgv[FArgc++] = FPlatformList.data();
    }
    const QtMessageHandler QtsOwnHandler = qInstallMessageHandler(OnMessageWhileOpening);
    FOwnQApplication = std::make_unique<QApplication>(FArgc, FArgv);
    qInstallMessageHandler(QtsOwnHandler);
    PrintOpeningMessages("");
  }

  // Command-line arguments are ignored, Qt's own options included; the only one Qt gets is the
  // window system chosen above.
  std::string FProgramName;
  int FArgc = 1;
  char FPlatformOption[10] = "-platform";
  std::string FPlatformList;
  char* FArgv[4] = {FProgramName.data(), nullptr, nullptr, nullptr};
  std::unique_ptr<QApplication> FOwnQApplication;
  std::unique_ptr<TSettingsChangeWatch> FSettingsWatch;
  std::unique_ptr<TSessionEndWatch> FSessionEndWatch;
  QMetaObject::Connection FSessionManagerEnd;
  std::unique_ptr<QObject> FScreensWatch; // the context of the screens' connections
  std::unique_ptr<THintFilter> FHints;
  std::unique_ptr<TTextCursorPainter> FTextCursors;
};

TApplication::TApplication(std::string Name)
    : FName(std::move(Name)), FPeer(std::make_unique<TQtApplicationPeer>(FName)) {
  FTitle = ProgramTitle(QCoreApplication::applicationFilePath().toStdString());
  ProvideEventLoop();
  UseQtLocaleData();
  Application = this;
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
