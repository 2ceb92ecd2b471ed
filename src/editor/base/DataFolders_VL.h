#pragma once
// Where the authoring program writes its own files: the "Data" folder, the thumbnail cache and
// "JobLog.txt" sit in the program folder when the user may write there (a build or a private copy),
// else in $XDG_DATA_HOME/Vellumark (default ~/.local/share/Vellumark), as an installed program's
// folder is read-only for its users.

#include <string>

// The folder for the program's written files, without trailing "/". When AppDirWritable is false:
// XdgDataHome + "/Vellumark", or Home + "/.local/share/Vellumark" when XdgDataHome is empty or not
// absolute (the XDG rule); a missing home gives "/tmp/Vellumark".
std::string ChooseWritableRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgDataHome,
                               const std::string& home);

// ChooseWritableRoot for this process: the program folder is writable when it exists and the user
// may create files in it. The chosen folder is not created here.
std::string WritableRoot();

// The user's own data folder, whatever the program folder allows: ChooseWritableRoot as for a
// read-only program folder. What belongs to one user and must outlive the program folder being
// shared or replaced (recovery copies) goes here. Not created here.
std::string UserDataRoot();

// WritableRoot() + "/JobLog.txt".
std::string JobLogFileName();
