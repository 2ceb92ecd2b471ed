#pragma once
// The project writer: a project visitor that writes a project's element styles, settings, an
// information section, the node count and one section per node and per frame object into an
// in-memory INI file, and writes that file to disk when the walk has completed. The same writer
// writes single nodes (node files, the clipboard's node file): without a project it writes every
// media path as the node holds it (no name is shortened against the node's own project either) and
// leaves pasted pictures where they are.
//
// With a project, media files that lie in the project file's own folder are stored by bare name;
// pictures pasted into the project (InMemory) are first copied beside the project file as
// "Picture<index + 1>.bmp".

#include <memory>
#include <string>

#include "model/PrjVisitor_Prj.h"

class TFastMemIniFile;

class TPrjIniFileSaver : public TPrjVisitor {
 public:
  TPrjIniFileSaver();
  ~TPrjIniFileSaver() override;

  // "Nodes" + index in decimal ("Nodes0" for -1).
  virtual std::string NodeSectionName(int index) const;

  // Ini := an empty in-memory INI file on FileName, so nothing of an older file survives.
  void OpenFile();
  // Writes Ini to FileName (atomically) and frees it.
  void CloseFile();
  void WriteNodeCount(int count);
  void WriteNodeInteger(const std::string& key, int nodeIndex, int value);
  // Writes one node as node index outside a walk.
  void VisitNodeAt(TVLNodeData& node, int index);
  // Writes the node's values in the section of CurrentIndex, its kind always.
  void WriteNode(TVLNodeData& node);

  void BeginVisit() override;
  // Writes the file when the walk completed; after a failed walk the file on disk is left alone.
  void EndVisit() override;
  void VisitImageNode(TImageNodeData& node) override;
  void VisitMenuNode(TMenuNodeData& node) override;
  void VisitFrameNode(TFrameNodeData& node) override;
  void VisitAudioNode(TAudioNode& node) override;

  std::unique_ptr<TFastMemIniFile> Ini;
  std::string FileName;

 private:
  void SavePastedPicture(TImageNodeData& node);
};

// The fixed texts of the project file's "Div" section.
inline constexpr const char* kProjectFileInfo = "Vellumark slide show project";
inline constexpr const char* kProjectFileWarning =
    "This project file can not be edited outside the Vellumark editor. If you do so Vellumark will not "
    "be able to run or to load it.";
