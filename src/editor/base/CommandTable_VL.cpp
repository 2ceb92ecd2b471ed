#include "editor/base/CommandTable_VL.h"

#include <QKeySequence>
#include <set>

std::vector<std::string> RepeatedShortcuts(const std::vector<TCommandLook>& looks) {
  std::set<std::string> seen, repeated;
  for (const TCommandLook& look : looks) {
    if (!*look.Shortcut) continue;
    // Compared as keys, so that two spellings of one key count as one.
    const std::string key =
        QKeySequence::fromString(QString::fromUtf8(look.Shortcut), QKeySequence::PortableText)
            .toString(QKeySequence::PortableText)
            .toStdString();
    if (!seen.insert(key).second) repeated.insert(key);
  }
  return {repeated.begin(), repeated.end()};
}
