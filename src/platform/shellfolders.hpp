#pragma once

#include <QString>

namespace dorvale {

// Read-only lookups of the user's folders.
namespace ShellFolders {
// The program's own cache folder (download leftovers of the updater live here).
QString cache();
// The user's documents folder.
QString personal();
// The program's own folder for temporary files (never a shared folder's wildcard).
QString temp();
} // namespace ShellFolders

} // namespace dorvale
