#pragma once
// A small generated show for the publishing tests: real pictures and audio bytes in a source folder
// and a project that uses them, saved as "My show.VLP" in that folder.

#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/PrjDataSaved_Prj.h"
#include "publish/PrjVisitorOutput_Prj.h"

class TFrameNodeData;
class TVLTextObject;

namespace vl::test {

struct PublishShow {
  // The program folder's Elements/ gets a stand-in replayer "Start.exe".
  PublishShow();

  std::filesystem::path dir;
  std::unique_ptr<TPrjDataSaved> project;

  // Writes a w x h picture of one colour (format "BMP" or "JPG").
  std::filesystem::path Picture(const std::string& name, int w, int h, unsigned rgb, const char* format);
  // Writes a short real sound (by libsndfile) in the format of the name's extension: WAV or MP3.
  std::filesystem::path Sound(const std::string& name);
  TVLNodeData* Add(int kind);
  TVLNodeData* AddImage(const std::string& picture);
  TFrameNodeData* AddFrame(const std::string& background);
  TVLNodeData* AddAudio(const std::string& file);
  // A text object on the frame's background; effects make it one the replayer cannot draw.
  TVLTextObject* AddText(TFrameNodeData& frame, const std::string& text, bool effects, int top);

  // The project saved beside its pictures (its file name stays "My show.VLP").
  void Save();

  // A visitor for the purpose set up like the output wizard with JPEG at quality 90.
  std::unique_ptr<TPrjVisitorOutput> Visitor(std::uint8_t purpose, const std::filesystem::path& dest,
                                             bool includePlayer = true, bool autorun = false,
                                             bool singleFile = false);

  static constexpr const char* kStandInReplayer = "#!/bin/sh\necho stand-in replayer \"$@\"\n";
  // What travels with the stand-in replayer, as names relative to the program folder's Elements: its
  // Qt settings file and libraries, one of them in a plugin folder. Each holds "stand-in <name>".
  static std::vector<std::string> StandInLibraries();
};

// The environment of a publishing tool run: this one, with `tmp` as its temporary folder and
// `runtime` (made private here) as its runtime folder, so that what the run leaves behind shows there.
QProcessEnvironment ToolEnvironment(const std::filesystem::path& tmp, const std::filesystem::path& runtime);

// What a command-line tool run to its end said (its output and errors, in one) and its exit status,
// -1 when it did not end by itself.
struct ToolRun {
  int ExitCode = -1;
  std::string Said;
};
ToolRun RunTool(const char* program, const std::vector<std::string>& arguments);

}  // namespace vl::test
