#pragma once
// Base of an editor document: a modified flag and the file it belongs to ("" until saved).

#include <string>

class TksAbstractPrj {
 public:
  TksAbstractPrj() = default;
  virtual ~TksAbstractPrj() = default;
  TksAbstractPrj(const TksAbstractPrj&) = delete;
  TksAbstractPrj& operator=(const TksAbstractPrj&) = delete;

  virtual bool GetModified() const { return Modified; }
  virtual void SetModified(bool value) { Modified = value; }

  bool Modified = false;
  std::string FileName;
};
