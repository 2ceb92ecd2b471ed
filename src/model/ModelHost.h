#pragma once
// The show model's calls into the authoring program go through one host that the editor installs:
// project-changed notices, the missing-file locator, the current project view, the preferences'
// default element styles, the pasted-picture counter and Config.dat options. The replayer installs
// none, so every call site must work without a host (Host() returns null there).
//
// Every operation has a neutral default, so a host (or a test's recording host) overrides only what
// it needs. Add operations here as the model needs them; keep their defaults neutral.

#include <string>

class TPrjData;
class TElementStyles;

namespace vl {

class ModelHost {
 public:
  virtual ~ModelHost() = default;

  // A project that notifies its window changed (the editor's "project changed" notice).
  virtual void ProjectChanged(const TPrjData* project) {}
  // A project that notifies its window was marked not modified.
  virtual void ProjectNotModified(const TPrjData* project) {}

  // Asks the user for a media file that is missing. Returns true and replaces fileName when the
  // user picked a replacement; false leaves it alone. description names what the file is for.
  virtual bool LocateMissingFile(std::string& fileName, const TPrjData* project,
                                 const std::string& description) {
    return false;
  }

  // The project of the current project view (the parent of frame nodes' element styles), or null.
  virtual TPrjData* CurrentProject() { return nullptr; }
  // The preferences' default element styles, the parent of every project's styles, or null.
  virtual TElementStyles* DefaultElementStyles() { return nullptr; }

  // The next number of the running counter for pasted pictures.
  virtual int NextPastedPictureNumber() { return ++pastedPictures_; }

  // A notice that the user can silence for the future (the editor's message viewer); id names the
  // notice among the silenced ones. Without a host nothing is shown.
  virtual void InformSilenceable(const std::string& id, const std::string& text) {}
  // Asks the current project view to redraw the thumbnail of the node at index.
  virtual void RefreshNodeIcon(const TPrjData* project, int index) {}

  // Config.dat [Div] SaveAllProps: write every property, defaults included.
  virtual bool SaveAllProps() const { return false; }

  // The thumbnail size chosen in the preferences (the image machine sizes its text pictures by it
  // and picks the JPEG thumbnail decoding scale from it).
  virtual void GetThumbnailSize(int& width, int& height) const {
    width = 160;
    height = 120;
  }

  // A question with Yes, No and "No to all" (the missing-file locator asks it). True on Yes. After
  // "No to all" every further call answers No without asking until ResetNoToAll. The default asks
  // through the dialog service; the editor routes it to its message viewer.
  virtual bool ConfirmNoToAll(const std::string& text);
  virtual void ResetNoToAll() { noToAll_ = false; }

 private:
  int pastedPictures_ = 0;
  bool noToAll_ = false;
};

// The installed host, or null (always null in the replayer).
ModelHost* Host();
// The host to ask about missing files: Host(), or null while a QuietReading lives.
ModelHost* LocatorHost();

// While one lives, the model reads what it is given as it is and asks no locator questions: data
// from outside the project (the clipboard's nodes) must not start dialogs about its paths.
class QuietReading {
 public:
  QuietReading();
  ~QuietReading();
  QuietReading(const QuietReading&) = delete;
  QuietReading& operator=(const QuietReading&) = delete;
};
// Installs a host (not owned; the caller keeps it alive until it installs null) and returns the
// previous one.
ModelHost* InstallModelHost(ModelHost* host);

}  // namespace vl
