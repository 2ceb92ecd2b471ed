#include "PublishShow.h"

#include <QImage>
#include <QProcess>
#include <cctype>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/SlideNodes_Prj.h"

namespace fs = std::filesystem;

namespace vl::test {

// The folders for the library names are made first, because those names point into StartLibs and
// its plugin folder. owner_all makes the shell-script replayer executable.
PublishShow::PublishShow() : dir(MakeTempDir("source")), project(std::make_unique<TPrjDataSaved>()) {
  project->FileName = (dir / "My show.VLP").string();
  const fs::path elements = AppDir() / "Elements";
  fs::create_directories(elements / "StartLibs" / "plugins" / "platforms");
  WriteFileBytes(elements / "Start.exe", kStandInReplayer);
  fs::permissions(elements / "Start.exe", fs::perms::owner_all);
  for (const std::string& name : StandInLibraries()) WriteFileBytes(elements / name, "stand-in " + name);
}

std::vector<std::string> PublishShow::StandInLibraries() {
  return {"qt.conf", "StartLibs/libStandIn.so.1", "StartLibs/plugins/platforms/libStandInPlatform.so"};
}

fs::path PublishShow::Picture(const std::string& name, int w, int h, unsigned rgb, const char* format) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  const fs::path path = dir / name;
  image.save(QString::fromStdString(path.string()), format);
  return path;
}

// The extension is lowercased, so "X.MP3" also gives MP3; any other extension gives WAV. 2205
// frames at 22050 Hz make a tenth of a second of sound.
fs::path PublishShow::Sound(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const SoundKind kind = ext == ".mp3" ? SoundKind::Mp3 : SoundKind::Wav;
  const fs::path path = dir / name;
  fs::copy_file(WriteSound({.kind = kind, .rate = 22050, .frames = 2205}, name), path,
                fs::copy_options::overwrite_existing);
  return path;
}

// The project takes ownership of the node; the returned pointer stays valid only while the project
// holds it.
TVLNodeData* PublishShow::Add(int kind) {
  std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(kind, project->Settings.get(), project.get());
  TVLNodeData* raw = node.get();
  project->AddNode(std::move(node));
  return raw;
}

TVLNodeData* PublishShow::AddImage(const std::string& picture) {
  TVLNodeData* node = Add(TVLNodeData::KindImage);
  node->SetMediaFilePath(picture);
  return node;
}

// The cast assumes that object 0 of a new frame is its background image object.
TFrameNodeData* PublishShow::AddFrame(const std::string& background) {
  auto* frame = static_cast<TFrameNodeData*>(Add(TVLNodeData::KindFrame));
  static_cast<TVLImageObject*>(frame->GetObject(0))->SetNormPict_FileName(background);
  return frame;
}

TVLNodeData* PublishShow::AddAudio(const std::string& file) {
  TVLNodeData* node = Add(TVLNodeData::KindAudio);
  node->SetMediaFilePath(file);
  return node;
}

TVLTextObject* PublishShow::AddText(TFrameNodeData& frame, const std::string& text, bool effects, int top) {
  auto* object = static_cast<TVLTextObject*>(frame.AddObject(TVLObject::TypeText, frame.GetObject(0)));
  object->SetLeft(10);
  object->SetTop(top);
  object->SetWidth(120);
  object->SetHeight(30);
  object->SetText(text);
  // A font transparency of 40 is what counts as an effect here.
  if (effects) object->SetFontTransp(40);
  return object;
}

void PublishShow::Save() {
  project->SaveToIniFile((dir / "My show.VLP").string());
}

// For a preview, PreviewPublishSettings supplies everything, so includePlayer, autorun and
// singleFile are ignored. In both branches the picture settings are taken from the project
// afterwards and replace whatever the branch set.
std::unique_ptr<TPrjVisitorOutput> PublishShow::Visitor(std::uint8_t purpose, const fs::path& dest,
                                                        bool includePlayer, bool autorun, bool singleFile) {
  std::unique_ptr<TPrjVisitorOutput> visitor = ProduceVisitor(purpose);
  TPublishSettings settings;
  if (purpose == TPrjVisitorOutput::PurposePreview) {
    settings = PreviewPublishSettings(dest.string());
  } else {
    settings.Purpose = purpose;
    settings.DestFolder = dest.string();
    settings.IncludePlayer = includePlayer;
    settings.Autorun = autorun;
    settings.SingleFile = singleFile;
  }
  settings.Pictures = TPrjVisitorOutput::PictureSettingsOf(*project);
  visitor->Setup(project.get(), settings);
  return visitor;
}

QProcessEnvironment ToolEnvironment(const fs::path& tmp, const fs::path& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", QString::fromStdString(tmp.string()));
  // Mode 0700, because the XDG base directory spec requires a runtime folder private to its user.
  fs::permissions(runtime, fs::perms::owner_all);
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  return environment;
}

ToolRun RunTool(const char* program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  QProcess tool;
  tool.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  // Merged channels put errors and ordinary output together in Said.
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(program, list);
  ToolRun run;
  // A bound for a hang, not a speed figure.
  if (!tool.waitForFinished(120000)) {
    tool.kill();
    tool.waitForFinished(10000);
  } else if (tool.exitStatus() == QProcess::NormalExit) {
    run.ExitCode = tool.exitCode();
  }
  run.Said = tool.readAll().toStdString();
  return run;
}

}  // namespace vl::test
