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
  // Set while the document's file is not its home (a recovery copy): Save asks where to save it, as
  // Save As does, proposing ProposedFileName; a save under a chosen name clears both.
  bool AskWhereToSave = false;
  std::string ProposedFileName;
};
