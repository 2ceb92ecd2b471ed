#pragma once
// The replayer's start-up rules: which project file to play, whether the splash shows, and the
// messages when there is nothing to play. Kept apart from the program's entry so tests can run them.

#include <string>
#include <vector>

namespace vl {

// The second parameter that suppresses the splash screen and the outro (exact, case-sensitive).
inline constexpr const char* kNoSplashParameter = "38406NoSplash";
inline constexpr const char* kReplayerTitle = "Vellumark Replayer";
inline constexpr const char* kShowFileName = "AUTOSHOW.VLP";

struct TReplayerStart {
  // The project file to play; empty when none was found.
  std::string ProjectFile;
  bool ShowSplash = true;
  // The message to show when there is nothing to play; empty otherwise.
  std::string Error;
};

// args: the parameters after the program name. programDir: the program folder (no trailing "/").
// currentDir: the folder a relative first parameter is taken against.
// With a first parameter: that file made absolute. Without: "AUTOSHOW.VLP" in the folder
// "ReplayerTestData" beside the program folder when that folder and file belong to the user or root,
// else "AUTOSHOW.VLP" in the program folder.
TReplayerStart ChooseReplayerStart(const std::vector<std::string>& args, const std::string& programDir,
                                   const std::string& currentDir);

// The fewest bits per pixel of a display the replayer can show on. Qt's X11 windows paint nothing on
// a palette (8-bit) display: the show would play on a black screen.
constexpr int kMinDisplayBitsPerPixel = 16;
bool DisplayIsUsable(int bitsPerPixel);

// The colour-depth message for displays the replayer cannot use; it names the depth needed.
std::string TooFewColorsMessage();

// The project file being played, process-wide: media paths resolve against its folder.
const std::string& ReplayerProjectFile();
void SetReplayerProjectFile(std::string path);

}  // namespace vl
