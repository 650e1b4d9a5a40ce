#pragma once

#include <QString>

namespace dorvale {

// Read-only lookups of the user's folders.
namespace ShellFolders {
// A folder that is this user's alone: a real folder (not a link), owned by this user, that
// no other account can write into or read.
bool kendiKlasorum(const QString& yol);
// The program's own cache folder (download leftovers of the updater live here).
QString cache();
// The user's documents folder.
QString personal();
// The user's own runtime folder: the session's when it is this user's alone (0700, owned by
// the user, checked with lstat, never a link), else such a folder under the user's cache.
// Empty when no such folder can be had.
QString runtime();
// The program's own folder for temporary files: a folder of this user's alone (0700, owned
// by the user, checked with lstat, never a link) under the runtime folder or the cache.
// Empty when no such folder can be had.
QString temp();
} // namespace ShellFolders

} // namespace dorvale
