#pragma once
// The exception classes every layer raises. `Exception` stands for the platform's base exception class:
// every report of the system derives from it and carries one message text.

#include <stdexcept>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// The silent abort: the current user action is abandoned and no handler reports it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A failed always-on assertion; the text names the source file and line.
class EAssertionFailed : public Exception {
  using Exception::Exception;
};

// A text that does not convert to the number, date or time asked for.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A file that cannot be opened, read, created or written; the message names the file.
class EStreamError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
