#pragma once
// Recovery copies. When the system ends the editor (a logout, `kill`, Ctrl+C in a terminal) nobody may
// be there to answer "Save changes?", and the project's own file must not be replaced unasked: a project
// with unsaved changes is written to a recovery copy in the user's data folder instead, and the next
// start says where it lies and offers to open it.
//
// Each copy has a folder of its own under RecoveryFolder(), named after the project and the time it
// was written ("Show 2024-05-01 10.22.31"), so the user knows it again and two copies never share the
// pictures that saving puts beside a project file (pasted pictures). A project name too long for the
// file system's names is cut (whole characters) and ends in a short hash of the whole name. A symbolic
// link in the recovery folder's place is not followed: the copy goes to a private folder made beside
// it ("Recovery-XXXXXX"), where the next start finds it as well. The copy is written as Save As
// would write it there: media paths that a project stores relative to its own folder (bare names) are
// rebased onto the files they named, so the copy finds every picture by itself and opens like any
// other project. Until the copy has been offered, its folder also holds "Pending.txt" with the file
// name of the project it was written for (empty for a project never saved).

#include <functional>
#include <string>
#include <vector>

class TPrjDataSaved;

struct TRecoveryCopy {
  // The copy's project file.
  std::string File;
  // The project file it keeps the changes of; empty for a project that was never saved.
  std::string Origin;
};

// UserDataRoot() + "/Recovery".
std::string RecoveryFolder();

// Writes a copy of project into a new folder under folder (made when missing; beside it when folder is
// a link) and marks it pending.
// The project itself is left as it was: its file name, its modified state, its media paths and its file
// on disk. Raises when the copy could not be written; then nothing of it is left behind.
TRecoveryCopy WriteRecoveryCopy(const TPrjDataSaved& project, const std::string& folder = RecoveryFolder());

// The copies under folder (and the private folders beside it) that have not been offered yet, oldest
// first.
std::vector<TRecoveryCopy> PendingRecoveryCopies(const std::string& folder = RecoveryFolder());

// The copy has been offered: it stays where it is, but is not offered again.
void MarkRecoveryOffered(const TRecoveryCopy& copy);

// The start-up question (Yes opens the copy) and the note when the user answered No.
std::string RecoveryQuestion(const TRecoveryCopy& copy);
std::string RecoveryKeptText(const TRecoveryCopy& copy);

// At start-up: each pending copy, oldest first, is named and offered. Yes opens it through open and
// ends the offers (the rest wait for the next start); No leaves it where it is and says so. Either
// answer marks it offered; a question that got no answer (the program is on its way out) leaves it
// pending.
void OfferRecoveryCopies(const std::function<bool(const std::string& file)>& open,
                         const std::string& folder = RecoveryFolder());
