/*
 * Formats and throws the message for a damaged project or node file, and checks a node section's
 * Kind key against the node kinds, returning the first problem found as text.
 */
#include "model/DamagedFile.h"

#include "model/NodeData_Prj.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

namespace vl {

std::string DamagedFileText(const std::string& what, const std::string& fileName,
                            const std::string& problem) {
  return "The " + what + " \"" + fileName + "\" is damaged: " + problem + ". It was not opened.";
}

// Never returns; the header declares it [[noreturn]], so callers need no code after the call.
void ThrowDamagedFile(const std::string& what, const std::string& fileName, const std::string& problem) {
  throw ERuntimeError(DamagedFileText(what, fileName, problem));
}

bool IsNodeClassKind(int kind) {
  switch (kind) {
    case TVLNodeData::KindMenu:
    case TVLNodeData::KindSlide:
    case TVLNodeData::KindImage:
    case TVLNodeData::KindSound:
    case TVLNodeData::KindMidi:
    case TVLNodeData::KindFrame:
    case TVLNodeData::KindAudio:
      return true;
    default:
      return false;
  }
}

// The checks run in order: missing section, missing Kind key, then the kind's value. Empty means
// the node is usable. The message quotes the key's raw string, so a kind that reads as no node
// class shows exactly as the file wrote it.
std::string NodeKindProblem(const TFastMemIniFile& ini, const std::string& section,
                            const std::string& slide) {
  if (!ini.SectionExists(section)) return slide + " is missing";
  if (!ini.ValueExists(section, "Kind")) return slide + " has no kind";
  if (IsNodeClassKind(ini.ReadInteger(section, "Kind", -1))) return {};
  return slide + " is of the kind \"" + ini.ReadString(section, "Kind", "") + "\", which no slide has";
}

}  // namespace vl
