/*
 * Finds out whether another process runs the same program file as this one. `sun` starts a
 * detached thread that hands each caller open descriptors of this process's own memory map and
 * auxiliary vector. `sor` compares the program files directly where the kernel permits it;
 * otherwise it connects to the other process's socket, checks whose descriptors arrived, and looks
 * up the entry point in the received map. Both sides rely on the same socket name from `soketAdi`
 * and on the same order of descriptors, map first.
 */
#include "kopyakaniti.hpp"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace dorvale::KopyaKaniti {

namespace {

// The program file of a memory map: "<device> <inode>" of the mapping that holds `adres` (the
// entry point), empty when none does or it is no file.
QByteArray programDosyasi(const QByteArray& harita, unsigned long adres)
{
    // With the line below and an entry point of 55c9ec1bd040, the address lies inside the range
    // and the result is "fe:00 18624".
    for (const QByteArray& satir : harita.split('\n')) {
        // "55c9ec1bd000-55c9ec1be000 r-xp 00001000 fe:00 18624   /path/of/the/file"
        const QList<QByteArray> p = satir.simplified().split(' ');
        // Anonymous mappings have no path and so only five fields; they cannot be the program
        // file.
        if (p.size() < 6)
            continue;
        const qsizetype tire = p[0].indexOf('-');
        bool ok1 = false, ok2 = false;
        const unsigned long bas = p[0].left(tire).toULong(&ok1, 16);
        const unsigned long son = p[0].mid(tire + 1).toULong(&ok2, 16);
        // The end of a range is exclusive, so an address equal to it belongs to the next mapping.
        // A missing dash gives -1 here and drops the line.
        if (tire <= 0 || !ok1 || !ok2 || adres < bas || adres >= son)
            continue;
        return p[4] == "0" ? QByteArray() : p[3] + ' ' + p[4];
    }
    return {};
}

// Reads to the end in pieces, because files under /proc do not tell their size beforehand. A read
// error ends the loop with what came so far; the descriptor stays open for its owner to close.
QByteArray hepsiniOku(int fd)
{
    QByteArray veri;
    char tampon[8192];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        veri.append(tampon, n);
    }
    return veri;
}

// The vector is a run of pairs of unsigned longs, type then value, so on a 64-bit system 320 bytes
// give 20 pairs. An incomplete last pair is cut off by the division. 0 means no entry point was
// found, which `sor` takes as no proof.
unsigned long girisNoktasi(const QByteArray& auxv)
{
    const auto* p = reinterpret_cast<const unsigned long*>(auxv.constData());
    const qsizetype n = auxv.size() / qsizetype(2 * sizeof(unsigned long));
    for (qsizetype i = 0; i < n; ++i) {
        if (p[2 * i] == AT_ENTRY)
            return p[2 * i + 1];
    }
    return 0;
}

// This process's own program file, as its memory map shows it.
const QByteArray& kendiDosyam()
{
    // Worked out once and kept, an empty result included; `sor` then cannot recognise another
    // account's process for the rest of the run.
    static const QByteArray dosya = [] {
        const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return QByteArray();
        const QByteArray harita = hepsiniOku(fd);
        ::close(fd);
        return programDosyasi(harita, ::getauxval(AT_ENTRY));
    }();
    return dosya;
}

// An abstract name starts with a NUL, hence the + 1, and all bytes within the given length belong
// to it. The length must therefore end with the name: for pid 1234 it counts the NUL and 18
// characters, not the whole of `sun_path`, or the two sides would mean different names.
socklen_t adres(sockaddr_un& a, int pid)
{
    const QByteArray ad = soketAdi(pid);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path + 1, ad.constData(), size_t(ad.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(ad.size()));
}

// `readlink` adds no NUL, so the length it returns bounds the text. A failure gives an empty path,
// which matches neither path `sor` expects.
QByteArray fdYolu(int fd)
{
    char yol[256];
    const ssize_t n = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), yol, sizeof yol - 1);
    return n > 0 ? QByteArray(yol, n) : QByteArray();
}

// Closes its descriptors on every way out of the function; negative ones, from a failed open, are
// passed over.
struct Kapatici {
    QList<int> fdler;
    ~Kapatici()
    {
        for (int fd : fdler) {
            if (fd >= 0)
                ::close(fd);
        }
    }
};

// Takes over `baglanti` and closes it when done. The two files can be closed here as well, since
// the receiver gets descriptors of its own.
void cevapla(int baglanti)
{
    Kapatici k;
    const int harita = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    const int auxv = ::open("/proc/self/auxv", O_RDONLY | O_CLOEXEC);
    k.fdler = { harita, auxv, baglanti };
    if (harita < 0 || auxv < 0)
        return;
    // On a stream socket descriptors need at least one byte of ordinary data to travel with; `sor`
    // expects exactly this one.
    char bayt = 'k';
    iovec iov { &bayt, 1 };
    alignas(cmsghdr) char kontrol[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr m {};
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    m.msg_control = kontrol;
    m.msg_controllen = sizeof kontrol;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    // The order matters: `sor` takes the first as the map and the second as the vector.
    const int fdler[2] = { harita, auxv };
    std::memcpy(CMSG_DATA(c), fdler, sizeof fdler);
    ::sendmsg(baglanti, &m, MSG_NOSIGNAL);
}

} // namespace

QByteArray soketAdi(int pid)
{
    return "dorvale.kopya." + QByteArray::number(pid);
}

bool sun()
{
    // The name is this process's alone while it runs; the answers come from a thread of their
    // own, so that they never wait for the window's work.
    static const bool basladi = [] {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        sockaddr_un a {};
        const socklen_t uzunluk = adres(a, ::getpid());
        if (::bind(s, reinterpret_cast<const sockaddr*>(&a), uzunluk) != 0 || ::listen(s, 16) != 0) {
            ::close(s);
            return false;
        }
        // The thread holds the listening socket for as long as it accepts, and with it the name.
        std::thread([s] {
            for (;;) {
                const int c = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0)
                    cevapla(c);
                else if (errno != EINTR && errno != ECONNABORTED && errno != EMFILE && errno != ENFILE)
                    return;
            }
        }).detach();
        return true;
    }();
    return basladi;
}

Sonuc sor(int pid, int beklemeMs)
{
    if (pid == ::getpid())
        return Sonuc::Program;
    // Where the kernel lets this process see the program file itself.
    struct stat biz {
    }, o {};
    // `stat` follows the link to the running file itself, so device and inode are compared, not
    // paths.
    const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
    if (::stat(exe.constData(), &o) == 0)
        return ::stat("/proc/self/exe", &biz) == 0 && biz.st_dev == o.st_dev && biz.st_ino == o.st_ino ? Sonuc::Program
                                                                                                       : Sonuc::Degil;
    // Only a refusal for lack of rights leads on to asking the process.
    if (errno != EACCES && errno != EPERM)
        return Sonuc::Degil; // gone, or no process at all
    if (kendiDosyam().isEmpty())
        return Sonuc::Degil;

    // Another account's process: its own answer.
    Kapatici k;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    k.fdler << s;
    sockaddr_un a {};
    const socklen_t uzunluk = adres(a, pid);
    if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&a), uzunluk) != 0)
        return errno == EAGAIN ? Sonuc::Yanitsiz : Sonuc::Degil;
    pollfd p { s, POLLIN, 0 };
    int hazir = 0;
    do {
        hazir = ::poll(&p, 1, beklemeMs);
    } while (hazir < 0 && errno == EINTR);
    if (hazir == 0)
        return Sonuc::Yanitsiz;
    char bayt = 0;
    iovec iov { &bayt, 1 };
    // Room for four descriptors where two are due: a third shows up in the count, and a larger
    // number sets MSG_CTRUNC. Both are refused below.
    alignas(cmsghdr) char kontrol[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr m {};
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    m.msg_control = kontrol;
    m.msg_controllen = sizeof kontrol;
    // A peer that closed without answering also wakes the poll; the read then gives 0 and counts
    // as no proof.
    if (::recvmsg(s, &m, MSG_CMSG_CLOEXEC | MSG_DONTWAIT) != 1)
        return Sonuc::Degil;
    QList<int> gelen;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // `cmsg_len` includes the header, so that is taken off first: two descriptors leave 8
        // bytes, which makes 2.
        const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < n; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            gelen << fd;
        }
    }
    // Handed over before the checks, so that a refused answer leaves no descriptor open.
    k.fdler << gelen;
    // The process on the other end is the one asked about, and the files it handed over are
    // its own map and vector: the kernel names the process each was opened for.
    ucred kim {};
    socklen_t kimUzunluk = sizeof kim;
    const QByteArray klasor = "/proc/" + QByteArray::number(pid) + '/';
    if (gelen.size() != 2 || (m.msg_flags & MSG_CTRUNC)
        || ::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &kim, &kimUzunluk) != 0 || kim.pid != pid
        || fdYolu(gelen[0]) != klasor + "maps" || fdYolu(gelen[1]) != klasor + "auxv")
        return Sonuc::Degil;
    // A missing entry point or an unmatched address leaves `dosya` empty, and empty never counts
    // as equal.
    const unsigned long giris = girisNoktasi(hepsiniOku(gelen[1]));
    const QByteArray dosya = giris ? programDosyasi(hepsiniOku(gelen[0]), giris) : QByteArray();
    return !dosya.isEmpty() && dosya == kendiDosyam() ? Sonuc::Program : Sonuc::Degil;
}

} // namespace dorvale::KopyaKaniti
