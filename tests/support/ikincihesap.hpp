#pragma once

#include "testortami.hpp"

#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

namespace dorvale::test {

// A second account (`dorvaletest`, or another named one) on the same program folder: the
// running test program is started again as that account with `runuser` and made to run one
// child test (`KopyaCocugu.HoldsTheGuard`, which calls `kilitCocugu()`). Needs root;
// `hazirla` gives the reason when it cannot be had, and the test then skips. Every such
// account is in `dorvaletest`'s group, through which a staff account may write data/.
class IkinciHesap {
public:
    static const QString kAd;

    explicit IkinciHesap(const TestOrtami& ortam, QString hesap = kAd);
    const QString& ad() const { return ad_; }
    ~IkinciHesap();
    IkinciHesap(const IkinciHesap&) = delete;
    IkinciHesap& operator=(const IkinciHesap&) = delete;

    // Makes the account and the folder as on a school PC: readable by everyone, data/ (the
    // folder it points to, where it is a link) writable by its owner only; with `yazar` the
    // account may write data/ as well (a staff account: data/ belongs to its group, which
    // may write). Empty when ready, else why not.
    QString hazirla(bool yazar = false);
    // Starts the guard of the program folder's data/ as the second account; returns what it
    // found ("Ilk", "AyniKullanici", "BaskaKullanici:<user>"). It runs its event loop (so
    // that it renews its life sign while it rings) until killed. With `izle` the copy stays
    // also while it waits, looks again every 20 ms, and tells every change (`sonrakiDurum`).
    // `canlilikMs` is how long it lets a holder show no life; with `sessizMs` it cannot be
    // heard from that long after its start on.
    QString guardBaslat(bool izle = false, int canlilikMs = 10000, int sessizMs = 0);
    // The next change the last watching copy told within `ms`; empty when none. The caller's
    // event loop runs meanwhile.
    QString sonrakiDurum(int ms);
    // kill -STOP / kill -CONT of the last copy started; its process number.
    void durdur();
    void devamEttir();
    int pid() const;
    // Starts `program` with `argumanlar` as the second account (or as `hesap`), in the
    // background; killed with the others.
    QProcess* arkadaBaslat(const QString& program, const QStringList& argumanlar, const QString& hesap = kAd);
    // What the last watching copy told so far: the holders it passed over, and the longest
    // its window thread went without running its event loop.
    QString yabanci() const;
    qint64 enUzunBosluk() const;
    // Runs one test of this test program as the second account, with the program folder of
    // the test and a runtime, cache and config folder of its own; gives what it printed.
    // The child test finds `DORVALE_IKINCI_HESAP` set.
    QByteArray calistir(const QString& testAdi);
    // kill -9 of every copy started: no clean end.
    void oldur();

private:
    const TestOrtami& ortam_;
    QString ad_;
    QString calisma_;
    QList<QProcess*> cocuklar_;
};

// How long the window thread of this process goes without running its event loop: a timer
// every 10 ms notes the longest gap between two of its runs since it was made or `sifirla`.
class DonguOlcer {
public:
    DonguOlcer();
    ~DonguOlcer();
    void sifirla();
    qint64 enUzunBosluk() const;

private:
    struct Ic;
    Ic* ic_;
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
