#pragma once
// The program's errors. Every error that reaches the user is an Exception; its message is what the
// error box shows (the box adds the full stop).
#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// A value that cannot be converted, such as a clock reading out of range.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// The system refused a resource, such as a timer.
class EOutOfResources : public Exception {
public:
  using Exception::Exception;
};

// The settings file could not be written.
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};
