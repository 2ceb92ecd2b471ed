#pragma once
// The authoring program's installation settings, "Config.dat" in the program folder. The program
// never writes the file; every key is optional and a missing file gives the defaults. LogLevel,
// HelpFilename and SaveAllProps are read once when the object is made; the getters read anew on
// each call, so edits made while the program runs count.

#include <cstdint>
#include <string>

#include "pool/kestroConfig.h"

class TPrjConfig : public TConfig {
 public:
  TPrjConfig();

  // Program folder + "Config.dat".
  std::string GetFileName() const override;
  void Load() override;

  // [Dirs] Doc, default "Doc" (resolved by the caller against the program folder).
  std::string GetDocDir() const;
  // [Dirs] RuntimeData, default "" (resolved by the caller against the program folder).
  std::string GetRuntimeDataDir() const;
  // [Relative to runtimedata dirs] Thumbnails, default "Thumbnails".
  std::string GetThumbnailsDir() const;
  // [Dirs] MenuThumbsLayoutTemplates resolved against the program folder.
  std::string GetMenuThumbsLayoutTemplatesDir() const;
  // [Div] ShowSplash, default true.
  bool GetShowSplash() const;
  bool GetSaveAllProps() const { return SaveAllProps; }

  // The thumbnail cache folder: the runtime data folder resolved against the program's cache
  // folder (the program folder when it is the program's writable folder, see DataFolders_VL.h), then
  // the thumbnails folder below it, with runs of "/" collapsed. Not created here.
  std::string ThumbnailFolder() const;

  // [Settings] LogLevel, the low 8 bits; 0 logs nothing.
  std::uint8_t LogLevel = 0;
  // [Files] HelpFilename, default program folder + "Help/index.html" (the help is HTML).
  std::string HelpFilename;
  // [Div] SaveAllProps, default false.
  bool SaveAllProps = false;
};

// The one TPrjConfig, created (and loaded) on first call.
TPrjConfig& PrjConfig();
// Frees it; the next PrjConfig call makes a fresh one. The main data module calls this at its end.
void FreePrjConfig();
