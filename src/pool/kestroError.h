#pragma once
// The error reporter: one way for both programs to test preconditions and invariants, to stop on
// program errors and invalid runtime data, to warn and to inform. Every report names a place (where
// it happened: "TPrjData.GetItemIndex", a method name alone, or a short call-site tag such as
// "A64781"; it may be empty) and carries a message. The reporter keeps no state: it formats texts,
// asks the user through the dialog service where an operation asks, and raises.
//
// What a raised report finally does is up to the program's top-level handler: the authoring program
// ignores it (the current action ends and the program runs on), the replayer ends the show.

#include <string>

#include "pool/Exceptions.h"

// Raised by TksError::ProgError: the program reached a state its own code should never produce.
class EProgError : public Exception {
 public:
  using Exception::Exception;
};

// Raised by TksError::RuntimeError: data met at run time is invalid and the program cannot go on.
class ERuntimeError : public Exception {
 public:
  using Exception::Exception;
};

class TksError {
 public:
  // Raises an exception of some class carrying the given text. RaiseError<E> passes one that throws E.
  using ExceptionFactory = void (*)(const std::string& text);

  TksError() = default;
  TksError(const TksError&) = delete;
  TksError& operator=(const TksError&) = delete;
  virtual ~TksError() = default;

  // The application's title followed by "\r\n\r\n".
  virtual std::string GetHeader();
  // Empty for an empty message, else "Message: " + Msg.
  virtual std::string FormatMessage(const std::string& Msg);
  // Empty for an empty place, else "(It happened at " + Where + ")".
  virtual std::string FormatLocation(const std::string& Where);
  // Called first by Require, Check, RaiseError and RuntimeError when they report; does nothing here.
  // Subclasses hook it (for example to log or to stop a busy cursor).
  virtual void BeforeReport();
  // className + "." + Method; a null or empty class name gives Method alone.
  virtual std::string QualifiedName(const char* className, const std::string& Method);

  // Informs Name + " is not implemented!" (Where takes the place of an empty Name).
  virtual void NotImplemented(const std::string& Name, const std::string& Where);
  // An information box with OK: Msg + "\r\n" + FormatLocation(Where). An empty Msg first fails a
  // Require at the place "MyMsg".
  virtual void Inform(const std::string& Msg, const std::string& Where);
  // Nothing when Condition holds. Otherwise asks "Continue?" (Yes/No); No (or Esc) raises Exception
  // "Terminating program in <Where>. Message was: <Msg> - precondition violation.". Yes, or a box
  // closed without an answer, returns and the caller goes on.
  virtual void Require(bool Condition, const std::string& Msg, const std::string& Where);
  // As Require, for invariants; the raised text ends " - check violated.".
  virtual void Check(bool Condition, const std::string& Msg, const std::string& Where);
  // Raises EProgError with the "Possible program error detected!" text; shows no box.
  [[noreturn]] virtual void ProgError(const std::string& Msg, const std::string& Where);
  // Raises, through the factory, an exception with the "Possible program error detected!" text.
  // Should the factory return without raising, EProgError is raised instead.
  [[noreturn]] virtual void RaiseError(ExceptionFactory raise, const std::string& Msg,
                                       const std::string& Where);
  template <class E>
  [[noreturn]] void RaiseError(const std::string& Msg, const std::string& Where) {
    RaiseError(&ThrowException<E>, Msg, Where);
    ReportReturned();
  }
  // Raises ERuntimeError with the "invalid state found in runtime data" text; shows no box.
  [[noreturn]] virtual void RuntimeError(const std::string& Msg, const std::string& Where);
  // Asks "Continue?" in a warning box (Yes/No). Yes abandons the current action silently (EAbort);
  // any other answer ends in RuntimeError(Msg, Where). Never returns.
  [[noreturn]] virtual void Warning(const std::string& Msg, const std::string& Where);

 private:
  // Raises EProgError: an override of a report operation returned where it must raise.
  [[noreturn]] static void ReportReturned();

  template <class E>
  static void ThrowException(const std::string& text) {
    throw E(text);
  }
};

// The process-wide reporter of the foundation library and the model, created on first use.
TksError& ksError();
