// A project may name any file the user can read as its media, by a "../" path or an absolute one. A
// published show travels to other people, so publishing must copy a file only when it is what its
// slide says (a sound, MIDI music, a picture); anything else is named to the user and nothing of it
// reaches the output: not the show folder, not the HTML pages, not the single file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "model/MediaObject_VL.h"
#include "publish/MediaContent_Prj.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// What stands in for a private key: a few lines of text with a mark that no output file may hold.
constexpr const char* kMarker = "MARKER-of-the-private-key-5d1c9e";

std::string KeyText() {
  return std::string("-----BEGIN OPENSSH PRIVATE KEY-----\n") + kMarker +
         "\n-----END OPENSSH PRIVATE KEY-----\n";
}

// A short real sound, written by libsndfile.
std::string SoundBytes(vl::test::SoundKind kind, const std::string& name) {
  return ReadFileBytes(vl::test::WriteSound({.kind = kind, .rate = 22050, .frames = 2205}, name));
}

// Every output file, the single executable and the HTML pages included, with its bytes.
std::vector<std::pair<fs::path, std::string>> OutputFiles(const fs::path& dest) {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dest))
    if (entry.is_regular_file()) files.emplace_back(entry.path(), ReadFileBytes(entry.path()));
  return files;
}

// A Standard MIDI File in a RIFF "RMID" wrapper.
std::string Rmid(const std::string& smf) {
  const auto le32 = [](std::size_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
  };
  return "RIFF" + le32(12 + smf.size()) + "RMID" + "data" + le32(smf.size()) + smf;
}

struct Output {
  std::uint8_t purpose;
  bool singleFile;
  const char* what;
};

const Output kOutputs[] = {
    {TPrjVisitorOutput::PurposeDisk, false, "show folder"},
    {TPrjVisitorOutput::PurposeDisk, true, "single file"},
    {TPrjVisitorOutput::PurposeHTML, false, "HTML pages"},
    {TPrjVisitorOutput::PurposeGraphics, false, "processed pictures only"},
};

struct MediaCase {
  const char* what;
  // Puts the key text where the case wants it, adds the slide that names it and returns the path
  // the user is told of.
  std::function<fs::path(PublishShow&, const fs::path& home)> arrange;
  // The output shows the slide at all (frames are not written when only pictures are processed).
  bool graphicsShowsIt = true;
};

const std::vector<MediaCase>& MediaCases() {
  static const std::vector<MediaCase> cases = {
      {"audio slide naming a key by a ../ path",
       [](PublishShow& show, const fs::path& home) {
         WriteFileBytes(home / ".ssh" / "id_rsa", KeyText());
         show.AddAudio((fs::path("..") / home.filename() / ".ssh" / "id_rsa").string());
         return home / ".ssh" / "id_rsa";
       }},
      {"audio slide naming a key by an absolute path",
       [](PublishShow& show, const fs::path& home) {
         WriteFileBytes(home / ".ssh" / "id_rsa", KeyText());
         show.AddAudio((home / ".ssh" / "id_rsa").string());
         return home / ".ssh" / "id_rsa";
       }},
      {"wave sound that is text",
       [](PublishShow& show, const fs::path&) {
         WriteFileBytes(show.dir / "song.wav", KeyText());
         show.AddAudio("song.wav");
         return show.dir / "song.wav";
       }},
      {"MIDI slide whose file is no MIDI file",
       [](PublishShow& show, const fs::path& home) {
         WriteFileBytes(home / "tune.mid", KeyText());
         show.AddAudio((home / "tune.mid").string());
         return home / "tune.mid";
       }},
      {"picture slide whose .jpg is text",
       [](PublishShow& show, const fs::path&) {
         WriteFileBytes(show.dir / "photo.jpg", KeyText());
         show.AddImage("photo.jpg");
         return show.dir / "photo.jpg";
       }},
      {"frame object picture that is text",
       [](PublishShow& show, const fs::path& home) {
         WriteFileBytes(home / "bg.bmp", KeyText());
         show.AddFrame((fs::path("..") / home.filename() / "bg.bmp").string());
         return home / "bg.bmp";
       },
       false},
  };
  return cases;
}

TEST(PublishMediaContent, AFileThatIsNotWhatItsSlideSaysIsNamedAndNotCopied) {
  for (const MediaCase& c : MediaCases())
    for (const Output& output : kOutputs) {
      if (output.purpose == TPrjVisitorOutput::PurposeGraphics && !c.graphicsShowsIt) continue;
      SCOPED_TRACE(std::string(c.what) + ", " + output.what);
      vl::test::ScopedScriptedDialogs dialogs;
      dialogs->AnswerMessage(vl::ModalResult::OK);
      for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
        WriteFileBytes(vl::test::AppDir() / "Elements" / name, "GIF89a");
      WriteFileBytes(vl::test::AppDir() / "Elements" / "Extractor.exe", "STUB");
      PublishShow show;
      const fs::path home = MakeTempDir("home");
      show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
      const std::string goodSound = SoundBytes(vl::test::SoundKind::Wav, "good.wav");
      WriteFileBytes(show.dir / "good.wav", goodSound);
      const fs::path named = c.arrange(show, home);
      show.AddFrame("fine.bmp");
      show.AddAudio("good.wav");
      show.AddFrame("fine.bmp");
      show.Save();
      const fs::path dest = MakeTempDir("dest");
      auto visitor = show.Visitor(output.purpose, dest, true, false, output.singleFile);
      // Backgrounds are copied as they are, byte for byte, when they are pictures.
      visitor->Settings.PreventGfxChange = true;

      ASSERT_TRUE(visitor->Run(false));

      bool goodSoundCopied = false;
      for (const auto& [file, bytes] : OutputFiles(dest)) {
        EXPECT_EQ(bytes.find(kMarker), std::string::npos) << file << " holds the key's bytes";
        EXPECT_EQ(bytes.find(named.filename().string()), std::string::npos) << file << " names the key";
        if (bytes.find(goodSound) != std::string::npos) goodSoundCopied = true;
      }
      EXPECT_TRUE(goodSoundCopied) << "the real sound is published";
      const std::vector<std::string> messages = dialogs->MessageTexts();
      EXPECT_EQ(messages.size(), 1u);
      const std::string message = messages.empty() ? std::string() : messages[0];
      EXPECT_NE(message.find(named.filename().string() + "\""), std::string::npos) << message;
      EXPECT_EQ(message.find(kMarker), std::string::npos) << message;
    }
}

TEST(PublishMediaContent, TheSoundsAndSongsASlidePlaysAreCopiedAsTheyAre) {
  for (const Output& output : kOutputs) {
    if (output.singleFile) continue;
    SCOPED_TRACE(output.what);
    vl::test::ScopedScriptedDialogs dialogs;
    for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
      WriteFileBytes(vl::test::AppDir() / "Elements" / name, "GIF89a");
    PublishShow show;
    show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
    const std::string mp3 = SoundBytes(vl::test::SoundKind::Mp3, "song.mp3");
    // Kept anywhere the user likes: beside the project's folder, reached by an absolute path.
    const fs::path elsewhere = MakeTempDir("music") / "song.mp3";
    WriteFileBytes(elsewhere, mp3);
    show.AddFrame("fine.bmp");
    show.AddAudio(elsewhere.string());
    show.AddFrame("fine.bmp");
    show.Save();
    const fs::path dest = MakeTempDir("dest");

    ASSERT_TRUE(show.Visitor(output.purpose, dest)->Run(false));

    EXPECT_EQ(ReadFileBytes(dest / "Audio_002.MP3"), mp3);
    EXPECT_TRUE(dialogs->MessageTexts().empty());
  }
}

TEST(PublishMediaContent, AnAudioFileIsTakenForWhatItsHeaderSays) {
  using vl::test::SoundKind;
  const fs::path dir = MakeTempDir("sounds");
  struct Case {
    const char* name;
    std::string bytes;
    bool playable;
  };
  const Case cases[] = {
      {"a.wav", SoundBytes(SoundKind::Wav, "a.wav"), true},
      {"a.mp3", SoundBytes(SoundKind::Mp3, "a.mp3"), true},
      {"a.ogg", SoundBytes(SoundKind::Ogg, "a.ogg"), true},
      {"a.flac", SoundBytes(SoundKind::Flac, "a.flac"), true},
      {"song.mid", vl::test::MidiSong({60, 62}, 240), true},
      {"song.rmi", Rmid(vl::test::MidiSong({60, 62}, 240)), true},
      {"text.wav", KeyText(), false},
      {"text.mp3", KeyText(), false},
      {"text.mid", KeyText(), false},
      {"id_rsa", KeyText(), false},
      {"empty.wav", "", false},
      // A sound named as MIDI music is not what a MIDI slide plays, nor MIDI music a sound.
      {"sound.mid", SoundBytes(SoundKind::Wav, "sound.wav"), false},
      {"song.wav", vl::test::MidiSong({60}, 240), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    WriteFileBytes(file, c.bytes);
    const std::string problem = vl::output::AudioFileProblem(file.string());
    EXPECT_EQ(problem.empty(), c.playable) << problem;
    if (!c.playable) {
      EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
    }
  }
}

}  // namespace
