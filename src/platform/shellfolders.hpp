#pragma once

#include <QString>

namespace dorvale {

// Read-only lookups of the user's folders.
namespace ShellFolders {
// The program's own cache folder (download leftovers of the updater live here).
QString cache();
// The user's documents folder.
QString personal();
// The program's own folder for temporary files: a folder of this user's alone (0700, owned
// by the user, checked with lstat, never a link) under the runtime folder or the cache.
// Empty when no such folder can be had.
QString temp();
} // namespace ShellFolders

} // namespace dorvale
