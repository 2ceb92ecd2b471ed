#pragma once
// The one list of the file types the authoring program accepts: 29 picture formats, MIDI, wave and
// MP3 audio and its own node file. The file browser's mask and the filters of the picture dialogs
// all come from it, in its row order.

#include <string>
#include <vector>

class TExtCollection {
 public:
  struct Row {
    std::string Short;        // the extension without its dot, lower case
    std::string DisplayText;  // the name shown in dialog filters
    bool VellumarkNativeFormatBoolean = false;
    bool ImageFormatBoolean = false;
    bool SameAsNext = false;  // shares one dialog-filter entry with the next row
  };

  // The one table, created on first use.
  static TExtCollection& GetInstance();

  const std::vector<Row>& Rows() const { return rows_; }

  // Every row's mask "*.<ext>", joined by ";".
  void GetFileMask(std::string& text) const;
  void GetMaskList(bool picturesOnly, std::string& text) const;
  // "Text (masks)|masks" entries joined by "|"; with withAll an "All Formats" entry comes first.
  void GetDialogFilter(bool picturesOnly, bool withAll, std::string& text) const;
  void GetImageFilter(std::string& text) const;
  void GetImageFilterWithAll(std::string& text) const;
  // The extension (with its dot) of the first mask of the n-th entry (1-based; n <= 1 gives the
  // first) of a dialog filter; empty when the filter has no such entry.
  static void GetFilterExtension(const std::string& filter, int n, std::string& extension);

 private:
  TExtCollection();
  std::vector<Row> rows_;
};
