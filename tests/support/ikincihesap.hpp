#pragma once

#include "testortami.hpp"

#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

namespace dorvale::test {

// A second account (`dorvaletest`) on the same program folder: the running test program is
// started again as that account with `runuser` and made to run one child test
// (`KopyaCocugu.HoldsTheGuard`, which calls `kilitCocugu()`). Needs root; `hazirla` gives
// the reason when it cannot be had, and the test then skips.
class IkinciHesap {
public:
    static const QString kAd;

    explicit IkinciHesap(const TestOrtami& ortam);
    ~IkinciHesap();
    IkinciHesap(const IkinciHesap&) = delete;
    IkinciHesap& operator=(const IkinciHesap&) = delete;

    // Makes the account and the folder as on a school PC: readable by everyone, data/
    // writable by its owner only. Empty when ready, else why not.
    QString hazirla();
    // Starts the guard of the program folder's data/ as the second account; returns what it
    // found ("Ilk", "AyniKullanici", "BaskaKullanici:<user>"). It holds the lock until killed.
    // With `izle` the copy stays also while it waits, tries again every 20 ms, and tells every
    // change (`sonrakiDurum`).
    QString guardBaslat(bool izle = false);
    // The next change the last watching copy told within `ms`; empty when none.
    QString sonrakiDurum(int ms);
    // Starts `program` with `argumanlar` as the second account, in the background; killed
    // with the others.
    QProcess* arkadaBaslat(const QString& program, const QStringList& argumanlar);
    // Runs one test of this test program as the second account, with the program folder of
    // the test and a runtime, cache and config folder of its own; gives what it printed.
    // The child test finds `DORVALE_IKINCI_HESAP` set.
    QByteArray calistir(const QString& testAdi);
    // kill -9 of every copy started: no clean end.
    void oldur();

private:
    const TestOrtami& ortam_;
    QString calisma_;
    QList<QProcess*> cocuklar_;
};

// The process holding a flock on `yol`, from the kernel's lock list; 0 when none.
int kilitTutan(const QString& yol);
// `flock` under the name this test program runs under: a link in `klasor` named as the
// program, to /usr/bin/flock. Its path.
QString programAdiylaFlock(const QString& klasor);

// The child's side: takes the guard of the folder named in the environment, prints what it
// found and its pid, and holds the lock until killed. Skips when not started as a child.
void kilitCocugu();

} // namespace dorvale::test
