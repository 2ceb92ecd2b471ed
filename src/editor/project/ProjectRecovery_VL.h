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
// it ("Recovery-XXXXXX"), where the next start finds it as well. When the recovery folder cannot be
// written (read-only, full, a file in its place), the copy goes to a private folder of its own in the
// temporary folder ($TMPDIR, else /tmp: "vellumark-<uid>-recovery-XXXXXX"; not the runtime folder,
// which a logout empties), where the next start finds it too. When no copy can be written anywhere,
// a note in the user's settings lets the next start say plainly that the changes could not be kept.
//
// The copy is written as Save As would write it there: media paths that a project stores relative to
// its own folder (bare names) are rebased onto the files they named, so the copy finds every picture by
// itself and opens like any other project. Until the user has decided on the copy, its folder also
// holds "Pending.txt" with the file name of the project it was written for (empty for a project never
// saved). A copy goes once it has been saved elsewhere or the user declined it; one the user wants to
// keep for later is asked about again at the next start.

#include <functional>
#include <optional>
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

// $TMPDIR (or /tmp) + "/vellumark-<uid>-recovery": the private folders made when the recovery folder
// cannot be written are this name + "-XXXXXX".
std::string RecoveryTempBase();

// Writes a copy of project into a new folder under folder (made when missing; beside it when folder is
// a link; in the temporary folder when neither can be written) and marks it pending. origin: the
// project file the changes belong to, when it is not the project's own file name (a recovery copy
// that was opened and changed again).
// The project itself is left as it was: its file name, its modified state, its media paths and its file
// on disk. Raises when no copy could be written anywhere; then nothing of it is left behind, and a note
// for the next start (see OfferRecoveryCopies) says that the changes could not be kept and why.
TRecoveryCopy WriteRecoveryCopy(const TPrjDataSaved& project, const std::string& folder = RecoveryFolder(),
                                const std::optional<std::string>& origin = std::nullopt);

// The copies under folder (and the private folders beside it and in the temporary folder) that are
// still pending, oldest first.
std::vector<TRecoveryCopy> PendingRecoveryCopies(const std::string& folder = RecoveryFolder());

// The copy is no longer offered: it stays where it is.
void MarkRecoveryOffered(const TRecoveryCopy& copy);

// The user declined the copy (or a newer copy replaces it): its folder goes, and so does the private
// folder it lay in once that is empty. A copy that is no longer pending is left alone.
void DiscardRecoveryCopy(const TRecoveryCopy& copy);

// The copy was saved as savedFile elsewhere: the copy goes, except the files beside it that the saved
// project still names (pictures saved with the copy). A copy that is no longer pending is left alone.
void DropSavedRecoveryCopy(const TRecoveryCopy& copy, const std::string& savedFile);

// The start-up question (Yes opens the copy, No deletes it, Cancel keeps it for the next start), the
// note when the user answered Cancel, and the note when an earlier run could not keep the changes.
std::string RecoveryQuestion(const TRecoveryCopy& copy);
std::string RecoveryKeptText(const TRecoveryCopy& copy);
std::string RecoveryLostText(const std::string& origin, const std::string& reason);

// At start-up: first the note of changes that could not be kept, once. Then each pending copy, oldest
// first, is named and offered. Yes opens it through open and ends the offers (the rest wait for the next
// start); the copy stays pending until it is saved elsewhere or declined (a copy that does not open is
// no longer offered). No deletes it. Cancel leaves it pending and says where it stays. A question that
// got no answer (the program is on its way out) ends the offers and leaves the copy pending.
void OfferRecoveryCopies(const std::function<bool(const TRecoveryCopy& copy)>& open,
                         const std::string& folder = RecoveryFolder());
