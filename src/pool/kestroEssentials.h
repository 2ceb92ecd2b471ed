#pragma once
// Where the program and the system keep their folders, and resolution of relative paths.
//
// The program folder is the folder of the running executable; the environment variable
// VELLUMARK_APPDIR overrides it. "/" is the separator: folder texts come without a trailing "/"
// (GetAppDir, AppDir) or with one (GetAppPath, AppPath, TempDir, SystemDir).

#include <string>

class TksEssentials {
 public:
  TksEssentials() = default;
  TksEssentials(const TksEssentials&) = delete;
  TksEssentials& operator=(const TksEssentials&) = delete;
  virtual ~TksEssentials() = default;

  // The program folder without trailing "/", taken Levels folders up (each level removes the last
  // "/" and what follows it). Negative levels count as 0; going above the root gives "".
  std::string GetAppDir(int Levels) const;
  // GetAppDir(Levels) + "/".
  std::string GetAppPath(int Levels) const;
  std::string AppDir() const { return GetAppDir(0); }
  std::string AppPath() const { return GetAppPath(0); }

  // The program's private temporary folder, with trailing "/", made with mode 0700 when missing. In
  // order of preference:
  //  1. $XDG_RUNTIME_DIR + "/vellumark/", when XDG_RUNTIME_DIR names a private folder (a real folder,
  //     not a symbolic link, that this user owns, mode 0700);
  //  2. $TMPDIR (or /tmp) + "/vellumark-<uid>/";
  //  3. when that name is taken by something that is not our folder (a symbolic link, something that
  //     is not a folder, a folder another user owns: someone could read or plant our files there), a
  //     fresh private folder "vellumark-<uid>-XXXXXX" beside it. It is made once per process and
  //     removed with everything in it when the program ends.
  // A folder of ours that others may enter is closed again. Raises EFCreateError naming the folder
  // only when none of these can be had.
  std::string TempDir() const;
  // Removes the fixed temporary folders of TempDir (1 and 2) when they are empty, so that a program
  // that ends leaves no empty folder behind; a folder that holds anything (another run's files) stays,
  // and nothing is made.
  void RemoveEmptyTempDirs() const;

  // There is no system folder of the Windows kind here. Callers that look for shared system files
  // get the shared library folder "/usr/lib/".
  std::string SystemDir() const;

  // Rel resolved against the folder Base. Rel may use "/" or "\" as separator. A Rel that is
  // absolute ("/x", "X:\x", "\\share\x") comes back unchanged. Otherwise every leading "../" (or
  // "..\") takes Base one folder up, and the rest of Rel is appended after "/"; an empty Rel gives
  // Base + "/". The result uses "/" as separator.
  std::string ResolveRelativePath(const std::string& Base, const std::string& Rel) const;

  std::string IfThenStr(bool Condition, const std::string& A, const std::string& B) const {
    return Condition ? A : B;
  }
  int IfThenInt(bool Condition, int A, int B) const { return Condition ? A : B; }
};

// The one folder service, created on first use.
TksEssentials& ksEssentials();
