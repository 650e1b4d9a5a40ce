#pragma once

class QCoreApplication;

namespace dorvale {

// Qt's own texts (the buttons of the standard boxes, the file and print dialogs) in Turkish,
// from the translations that the system's Qt ships. False when none could be loaded (the
// texts then stay as Qt has them).
bool qtCevirileriniYukle(QCoreApplication& uygulama);

} // namespace dorvale
