#pragma once

#include <QByteArray>
#include <QString>

namespace dorvale::test {

// A mount over a folder of a test (a small tmpfs, or the folder bound onto itself so that it can
// be made read-only), undone when the object goes, also when the test fails. Mounting needs
// the right to (root, as the tests run here and in CI); where it is refused `neden` says why
// and the test skips.
class Baglama {
public:
    Baglama() = default;
    ~Baglama();
    Baglama(const Baglama&) = delete;
    Baglama& operator=(const Baglama&) = delete;

    // A tmpfs with `secenek` ("size=4m") over `klasor`, which then is empty.
    bool tmpfs(const QString& klasor, const char* secenek);
    // `klasor` onto itself, writable until `saltOkunur`.
    bool kendineBagla(const QString& klasor);
    bool saltOkunur(bool evet);
    void coz();

    QString neden;

private:
    QByteArray hedef_;
};

// Fills the disk that holds `dosya` with that one file until the disk takes no more.
bool diskiDoldur(const QString& dosya);

} // namespace dorvale::test
