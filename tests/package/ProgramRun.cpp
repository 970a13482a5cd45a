#include "ProgramRun.h"

#include "Command.h"
#include "MainIcon.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 30000;

// Xvfb picks a free display itself and writes its number to the descriptor named by -displayfd,
// here its standard output, once it accepts connections.
class XServer {
public:
  XServer() {
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    while (Process.waitForReadyRead(StartTimeoutMs)) {
      Output += Process.readAllStandardOutput();
      if (Output.contains('\n')) {
        DisplayName = ":" + QString::fromLatin1(Output).trimmed();
        return;
      }
    }
    Error = "Xvfb did not start: " + Process.errorString() + " " +
            QString::fromLocal8Bit(Process.readAllStandardError());
  }
  ~XServer() {
    Process.terminate();
    if (!Process.waitForFinished(5000))
      Process.kill();
    Process.waitForFinished();
  }

  QString DisplayName;
  QString Error;

private:
  QProcess Process;
  QByteArray Output;
};

// The 32x32 image among the window's _NET_WM_ICON images (width, height, then ARGB pixels, one
// number each, as xprop prints them in format 32c).
QImage WindowIcon32(const QString& windowId, const QProcessEnvironment& env) {
  const QStringList args = {"-id", windowId, "-notype", "32c", "_NET_WM_ICON"};
  CommandOptions options;
  options.Environment = env;
  const CommandResult result = RunCommand("xprop", args, options);
  const qsizetype equals = result.Output.indexOf('=');
  if (!result.Succeeded() || equals < 0)
    return {};
  std::vector<quint32> numbers;
  for (const QString& item : result.Output.mid(equals + 1).split(',', Qt::SkipEmptyParts))
    numbers.push_back(item.trimmed().toUInt());
  for (std::size_t at = 0; at + 2 <= numbers.size();) {
    const quint32 width = numbers[at], height = numbers[at + 1];
    const std::size_t pixels = std::size_t{width} * height;
    if (at + 2 + pixels > numbers.size())
      break;
    if (width == 32 && height == 32) {
      QImage image(32, 32, QImage::Format_ARGB32);
      for (std::size_t i = 0; i < pixels; ++i)
        image.setPixel(int(i % 32), int(i / 32), numbers[at + 2 + i]);
      return image;
    }
    at += 2 + pixels;
  }
  return {};
}

// The image as rows of '#' (opaque white), '.' (opaque black) and '?' (anything else).
std::string Rows(const QImage& image) {
  std::string rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      rows += image.pixel(x, y) == 0xffffffff ? '#' : image.pixel(x, y) == 0xff000000 ? '.' : '?';
    rows += '\n';
  }
  return rows;
}

} // namespace

void ExpectProgramRunsOnItsOwnDisplay(const QString& program, const QString& scratch) {
  const XServer server;
  ASSERT_FALSE(server.DisplayName.isEmpty()) << server.Error.toStdString();
  QProcessEnvironment env = HermeticEnvironment(scratch);
  env.insert("DISPLAY", server.DisplayName);
  env.insert("QT_QPA_PLATFORM", "xcb");

  QProcess varnetto;
  varnetto.setProcessEnvironment(env);
  varnetto.setProcessChannelMode(QProcess::MergedChannels);
  varnetto.start(program, QStringList{});
  ASSERT_TRUE(varnetto.waitForStarted()) << varnetto.errorString().toStdString();

  const QStringList search = {"search", "--sync", "--onlyvisible", "--name", "^Varnetto$"};
  CommandOptions options;
  options.Environment = env;
  options.TimeoutMs = StartTimeoutMs;
  const CommandResult found = RunCommand("xdotool", search, options);
  const QString windowId = found.Output.split('\n', Qt::SkipEmptyParts).value(0).trimmed();
  EXPECT_TRUE(found.Succeeded() && !windowId.isEmpty())
      << "no visible window \"Varnetto\"\n"
      << Describe("xdotool", search, found).toStdString() << "\nprogram output:\n"
      << QString::fromLocal8Bit(varnetto.readAll()).toStdString();

  if (!windowId.isEmpty()) {
    const QImage icon = WindowIcon32(windowId, env);
    EXPECT_FALSE(icon.isNull()) << "the window has no 32x32 icon";
    if (!icon.isNull()) {
      EXPECT_EQ(Rows(icon), Rows(RenderMainIcon(32)))
          << "the window's icon is not the program's icon";
    }
  }

  varnetto.terminate();
  const bool ended = varnetto.waitForFinished(StartTimeoutMs);
  if (!ended) {
    varnetto.kill();
    varnetto.waitForFinished();
  }
  EXPECT_TRUE(ended) << "SIGTERM did not end the program";
  EXPECT_EQ(varnetto.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
  EXPECT_EQ(varnetto.exitCode(), 0) << QString::fromLocal8Bit(varnetto.readAll()).toStdString();
}
