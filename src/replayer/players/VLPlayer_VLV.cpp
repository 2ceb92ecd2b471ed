/*
 * Holds what every player shares: the checks and tick stamps of running and stopping, and the
 * flags of a preparation's life (Preparing, Prepared, InUse, BusyShown). It also turns a node's
 * stored media path into a file on this system. Here PrepareBody does nothing, and the preparation
 * calls only keep the flags and the busy cursor.
 */
#include "replayer/players/VLPlayer_VLV.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/MediaPaths.h"
#include "model/NodeData_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/kestroError.h"
#include "pool/kestroEssentials.h"
#include "pool/kestroStrings.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/div/RingL_VLV.h"
#include "replayer/div/ShowClock.h"

namespace {

std::string Format1(const char* pattern, int value) {
  std::string text = pattern;
  const auto at = text.find("%d");
  // Only the first %d is replaced; a pattern without one comes back unchanged.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

std::string FolderOf(const std::string& file) {
  const auto cut = file.find_last_of("/\\");
  // A bare name without any slash has an empty folder, which ResolvePath takes as the cue to use
  // the program's folder.
  return cut == std::string::npos ? std::string() : file.substr(0, cut);
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded; other bytes, including those of non-ASCII names, must match exactly.
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The file in folder whose name equals name but for ASCII letter case; empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // Bounded: a folder of a published show holds its media, nothing endless.
  for (int seen = 0; !ec && it != end && seen < 100000; it.increment(ec), ++seen) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringAsciiCase(entry, name)) return folder + "/" + entry;
  }
  return {};
}

}  // namespace

TVLPlayer::TVLPlayer(TVLNodeData* node, int nodeIndex) : Node(node), NodeIndex(nodeIndex) {}

TVLPlayer::~TVLPlayer() = default;

void TVLPlayer::Run() {
  const std::string where = ksError().QualifiedName(ClassName(), "Run");
  ksError().Require(!Preparing, Format1("Not finished preparing node # %d", NodeIndex), where);
  ksError().Require(Prepared, Format1("Not prepared node # %d", NodeIndex), where);
  StartTick = vl::ShowTicks();
}

void TVLPlayer::Stop() {
  InUse = false;
  StopTick = vl::ShowTicks();
}

bool TVLPlayer::IsFinished() {
  return true;
}

void TVLPlayer::PrepareBody() {}

void TVLPlayer::StartPrepare() {
  // A second call while preparing or after preparing does nothing. Before this player is marked
  // Preparing, every other player of the ring that still has a thread gets WaitUntilReady.
  if (Prepared || Preparing) return;
  ksError().Require(!HasThread(), "Preparethread exists", ksError().QualifiedName(ClassName(), "Prepare"));
  if (Ring != nullptr) {
    for (int i = 0; i < Ring->Count(); ++i) {
      TVLPlayer* other = Ring->Items(i);
      if (other != this && other->HasThread()) other->WaitUntilReady();
    }
  }
  Preparing = true;
}

void TVLPlayer::Cleanup() {
  // Only Prepared is reset; InUse, set when the player became prepared, stays until Stop.
  SetPrepared(false);
  Trace(Format1("TVLPlayer.Cleanup: Setting Preloading = False for slide # %d", NodeIndex));
}

void TVLPlayer::ShowBusy() {
  if (!Preparing) return;
  MakeBusy();
  BusyShown = true;
}

void TVLPlayer::WaitUntilReady() {
  // BusyShown pairs this with ShowBusy, so the idle call runs only once after each busy one.
  if (!BusyShown) return;
  MakeIdle();
  BusyShown = false;
}

int TVLPlayer::NodeKind() const {
  return Node != nullptr ? Node->GetKind() : 0;
}

bool TVLPlayer::IsFrame() const {
  return NodeKind() == TVLNodeData::KindFrame;
}

void TVLPlayer::SetPrepared(bool flag) {
  Prepared = flag;
  if (flag) InUse = true;
}

std::string TVLPlayer::MediaPath() const {
  return Node != nullptr ? ResolvePath(Node->GetMediaFilePath()) : std::string();
}

std::string TVLPlayer::ResolvePath(const std::string& path) {
  if (path.empty()) return path;
  // A drive or share path made on Windows names nothing here; it stays as stored.
  if (vl::IsAbsoluteMediaPath(path) && path[0] != '/') return path;
  // Relative paths, bare or with folders, lie in the project's folder, as the editor reads them (the
  // program's folder for a project named without one).
  const std::string& project = vl::ReplayerProjectFile();
  std::string full =
      vl::ResolveMediaPath(path, FolderOf(project).empty() ? ksEssentials().AppDir() + "/" : project);
  full = CollapseBackslashes(full);
  std::error_code ec;
  // When the resolved file is missing, only its name is matched without case inside the same
  // folder, so a stored Pic.JPG is found as pic.jpg there. The folder must exist as spelt, and
  // with no match the missing path is returned.
  if (!std::filesystem::exists(full, ec)) {
    const std::string other = FindIgnoringCase(FolderOf(full), full.substr(full.find_last_of('/') + 1));
    if (!other.empty()) return other;
  }
  return full;
}

void TVLPlayer::Trace(const std::string& text) const {
  // Traces are dropped while no Host is set.
  if (Host != nullptr) Host->Trace(text);
}
