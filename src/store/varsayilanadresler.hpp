#pragma once

#include <QString>

namespace dorvale {

// The maker's addresses that serve where the settings hold none.
QString varsayilanGuncellemeAdresi(); // the update server's base address
QString varsayilanWebAdresi();
QString varsayilanIletisimAdresi();

} // namespace dorvale
