#pragma once

#include "varsayilanadresler.hpp"

#include <QString>

namespace dorvale {

// The three settings of the updater.
struct GuncelleyiciAyarlari {
    // The update server's base address, without the trailing "/" (the files lie under
    // base + "/dorvale/").
    QString sunucuAdresi;
    // The full-setup download address opened by the window's link.
    QString tamKurulumAdresi;
    // The Ed25519 public key (32 bytes, base64) that program files are verified with.
    QString imzaAnahtari;
};

// The defaults: the same addresses as the main program's, and the key built in.
QString varsayilanSunucuAdresi();
QString varsayilanImzaAnahtari();

// Reads the settings: the server base address and the web site from the settings row of
// data/zil.db (shared with the main program, opened read-only), the full-setup address from
// the registry value `tamKurulumAdresi` under the program's Settings key, the key from the
// build alone. Anything empty or unreadable takes its default; a missing database is not
// created.
GuncelleyiciAyarlari guncelleyiciAyarlariniOku();

} // namespace dorvale
