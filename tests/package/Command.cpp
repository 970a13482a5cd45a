#include "Command.h"

#include <QDir>
#include <QFile>
#include <QProcess>

CommandResult RunCommand(const QString& program, const QStringList& arguments,
                         const CommandOptions& options) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!options.WorkingDirectory.isEmpty())
    process.setWorkingDirectory(options.WorkingDirectory);
  if (options.Environment)
    process.setProcessEnvironment(*options.Environment);
  process.start(program, arguments);
  CommandResult result;
  if (!process.waitForStarted()) {
    result.Output = "cannot start " + program + ": " + process.errorString();
    return result;
  }
  if (!process.waitForFinished(options.TimeoutMs)) {
    process.kill();
    process.waitForFinished();
    result.Output = QString::fromLocal8Bit(process.readAll()) + "\n[timed out after " +
                    QString::number(options.TimeoutMs) + " ms]";
    return result;
  }
  result.Output = QString::fromLocal8Bit(process.readAll());
  if (process.exitStatus() == QProcess::NormalExit)
    result.ExitCode = process.exitCode();
  return result;
}

QProcessEnvironment HermeticEnvironment(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY",
                           "LC_ALL", "LC_TIME", "LANGUAGE", "QT_QPA_PLATFORM", "LD_PRELOAD"})
    env.remove(name);
  QDir(root).mkpath("home");
  QDir(root).mkpath("config");
  QDir(root).mkpath("runtime");
  QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert("HOME", root + "/home");
  env.insert("XDG_CONFIG_HOME", root + "/config");
  env.insert("XDG_RUNTIME_DIR", root + "/runtime");
  env.insert("LANG", "C.UTF-8");
  return env;
}

QString Describe(const QString& program, const QStringList& arguments,
                 const CommandResult& result) {
  return "$ " + program + " " + arguments.join(' ') + "\n[exit " +
         QString::number(result.ExitCode) + "]\n" + result.Output;
}
