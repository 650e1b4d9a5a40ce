/*
 * Puts a tmpfs or a bind mount over a test's folder, switches it to read-only and takes it away
 * again; a separate helper fills a disk. The mounted path is remembered only after mount succeeds,
 * so saltOkunur() fails and coz() does nothing without one. One object remembers one path, so call
 * coz() before mounting with it again.
 */
#include "baglama.hpp"

#include "database.hpp"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {

// Call it directly after the failed system call, before something else changes errno.
QString hataMetni(const char* ne)
{
    return QString::fromLatin1(ne) + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Baglama::~Baglama()
{
    coz();
}

bool Baglama::tmpfs(const QString& klasor, const char* secenek)
{
    const QByteArray yol = QFile::encodeName(klasor);
    if (::mount("tmpfs", yol.constData(), "tmpfs", 0, secenek) != 0) {
        neden = hataMetni("tmpfs cannot be mounted here");
        return false;
    }
    hedef_ = yol;
    return true;
}

bool Baglama::kendineBagla(const QString& klasor)
{
    const QByteArray yol = QFile::encodeName(klasor);
    if (::mount(yol.constData(), yol.constData(), nullptr, MS_BIND, nullptr) != 0) {
        neden = hataMetni("a bind mount cannot be made here");
        return false;
    }
    hedef_ = yol;
    return true;
}

bool Baglama::saltOkunur(bool evet)
{
    // With MS_BIND the remount changes the flags of this mount point alone, not of the underlying
    // filesystem. Leaving out MS_RDONLY makes it writable again.
    const unsigned long bayrak = MS_REMOUNT | MS_BIND | (evet ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
    return !hedef_.isEmpty() && ::mount(nullptr, hedef_.constData(), nullptr, bayrak, nullptr) == 0;
}

void Baglama::coz()
{
    if (hedef_.isEmpty())
        return;
    Database::kapat(); // the program's connection may hold a file on it
    // A plain umount fails while a file is open there. MNT_DETACH then removes the mount from the
    // tree at once and lets it end with its last user.
    if (::umount(hedef_.constData()) != 0)
        ::umount2(hedef_.constData(), MNT_DETACH);
    hedef_.clear();
}

bool diskiDoldur(const QString& dosya)
{
    const int fd = ::open(QFile::encodeName(dosya).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray parca(4096, 'x');
    while (::write(fd, parca.constData(), static_cast<size_t>(parca.size())) > 0) { }
    // Read before close(), which may change errno. Another write error also ends the loop but does
    // not count as a full disk.
    const bool doldu = errno == ENOSPC;
    ::close(fd);
    return doldu;
}

} // namespace dorvale::test
