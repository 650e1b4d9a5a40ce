#pragma once

#include <QString>

namespace dorvale {

// The folder of the running program file; DORVALE_HOME points it elsewhere (tests).
QString programKlasoru();

} // namespace dorvale
