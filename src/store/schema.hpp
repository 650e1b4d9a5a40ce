#pragma once

#include <QStringList>

namespace dorvale {

// The statements that create a new program database with every table.
QStringList semaKomutlari();

} // namespace dorvale
