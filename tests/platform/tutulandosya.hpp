#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dorvale::test {

// One file on a file system of the test's own (FUSE), whose every look and read can be held,
// as a file on a network share that stalls or on a disk that sleeps holds whoever looks at it.
// Mounting needs the right to mount (root, or a FUSE set-up that allows it); without it
// kur() fails and the test is skipped.
class TutulanDosya {
public:
    TutulanDosya() = default;
    ~TutulanDosya();
    TutulanDosya(const TutulanDosya&) = delete;
    TutulanDosya& operator=(const TutulanDosya&) = delete;

    // Mounts a folder holding the file `ad` with `icerik`.
    bool kur(const QString& ad, const QByteArray& icerik);
    QString yol() const { return klasor_ + u'/' + ad_; }

    // From now on every request of the file system waits, until birak() or at most `ms`
    // (so a test whose window thread is held fails rather than hangs).
    void tut(int ms = 4000);
    void birak();

private:
    void sun();
    void bekle();
    bool yanitla(quint64 no, int hata, const void* veri = nullptr, size_t boyut = 0);

    QString klasor_;
    QString ad_;
    QByteArray icerik_;
    int fd_ = -1;
    bool bagli_ = false;
    std::thread sunucu_;
    std::atomic<bool> bitir_ { false };
    std::mutex kilit_;
    std::condition_variable uyandir_;
    bool tutuluyor_ = false;
    int tutmaMs_ = 0;
};

} // namespace dorvale::test
