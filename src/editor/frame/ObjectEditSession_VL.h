#pragma once
// What an object's property dialog does to the object around the user's edits. The dialog edits the
// object's own values while it is open, so that a preview shows them; the values from before are kept
// here. Cancel puts every one of them back (the picture file and the font included) without telling
// the project; OK keeps the edits and tells the project once, and only when something changed. A
// session ends once: whichever of the two comes first decides, and one that is dropped unanswered
// puts the old values back.

#include <memory>

#include "model/PropValueList.h"
#include "platform/text/TextLayout.h"
#include "pool/Geometry.h"

class TVLObject;

class TObjectEditSession {
 public:
  // Keeps the object's values and bounds; the project hears nothing of the edits until Commit.
  explicit TObjectEditSession(TVLObject& object);
  ~TObjectEditSession();
  TObjectEditSession(const TObjectEditSession&) = delete;
  TObjectEditSession& operator=(const TObjectEditSession&) = delete;

  TVLObject& Object() const { return object_; }
  // The edits stay; the project is told when the values differ from those at the start. Returns
  // whether they differ. Nothing happens once the session has ended.
  bool Commit();
  // Every value, the bounds and a text object's font go back to what they were at the start.
  // Nothing happens once the session has ended.
  void Restore();
  bool Ended() const { return ended_; }
  // The object's values differ from those at the start.
  bool Changed() const;

  // Whether two lists hold the same own values, slot by slot (an empty slot and a value without own
  // value count as equal).
  static bool SameValues(const TPropValueList& a, const TPropValueList& b);
  // Makes target's own values those of source, slot by slot, and takes over its modified flag,
  // without any notice.
  static void CopyValues(const TPropValueList& source, TPropValueList& target);

 private:
  void End();

  TVLObject& object_;
  TPropValueList backup_;
  vl::Rect bounds_;
  bool notified_ = false;
  bool isText_ = false;
  vl::TextFont font_;
  int fontColor_ = 0;
  bool ended_ = false;
};
