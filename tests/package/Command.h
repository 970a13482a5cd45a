#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Runs helper programs (cmake, dpkg-deb, validators) for the install and package tests.

struct TCommandResult {
  int ExitCode = -1; // -1 when the program could not start, crashed or timed out
  QString Output;    // standard output and standard error, interleaved

  bool Succeeded() const { return ExitCode == 0; }
};

struct TCommandOptions {
  QString WorkingDirectory;                       // empty: the test's own
  std::optional<QProcessEnvironment> Environment; // unset: the test's own
  int TimeoutMs = 120000;
};

TCommandResult RunCommand(const QString& Program, const QStringList& Arguments,
                          const TCommandOptions& Options = {});

// The environment for a program under test: a private HOME, configuration and runtime folder
// below root, the C locale, no session bus of the calling user.
QProcessEnvironment HermeticEnvironment(const QString& Root);

// The test's report of a command: the command line and what it printed.
QString Describe(const QString& Program, const QStringList& Arguments,
                 const TCommandResult& Result);
