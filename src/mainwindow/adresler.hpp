#pragma once

#include <QString>

namespace dorvale {

struct AyarKaydi;

// The maker's addresses: the stored setting, or the program's default when it is empty.
QString guncellemeAdresi(const AyarKaydi& ayar); // update server base, without a trailing "/"
QString webAdresi(const AyarKaydi& ayar);
QString iletisimAdresi(const AyarKaydi& ayar);

} // namespace dorvale
