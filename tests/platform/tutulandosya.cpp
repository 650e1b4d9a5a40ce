/*
 * Serves one small file from a FUSE mount inside the test process and can stall the answers on
 * demand. kur() mounts the folder and starts a thread that reads each request from fd_ in sun(),
 * lets bekle() delay it while a hold is on, and replies through yanitla(). tut() and birak() run
 * on the test's side and share tutuluyor_ and tutmaMs_ with that thread under kilit_. The name and
 * content are set before the thread starts and are only read afterwards, so they need no lock.
 */
#include "tutulandosya.hpp"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {

constexpr quint64 kKok = FUSE_ROOT_ID;
constexpr quint64 kDosya = 2;

void nitelikler(fuse_attr& a, quint64 dugum, qint64 boyut)
{
    a = {};
    a.ino = dugum;
    a.uid = ::getuid();
    a.gid = ::getgid();
    a.blksize = 4096;
    if (dugum == kKok) {
        a.mode = S_IFDIR | 0755;
        a.nlink = 2;
    } else {
        a.mode = S_IFREG | 0644;
        a.nlink = 1;
        a.size = static_cast<quint64>(boyut);
        // Blocks are counted in units of 512 bytes and rounded up: 0 bytes give 0, 1 byte gives 1
        // and 513 bytes give 2.
        a.blocks = static_cast<quint64>((boyut + 511) / 512);
    }
}

} // namespace

TutulanDosya::~TutulanDosya()
{
    // A request may be held at this moment; without the release, the join below would wait until
    // the hold runs out.
    birak();
    bitir_ = true;
    if (bagli_)
        ::umount2(klasor_.toLocal8Bit().constData(), MNT_DETACH);
    if (sunucu_.joinable())
        sunucu_.join();
    // The server thread polls fd_ until it ends, so the descriptor is closed after the join.
    if (fd_ >= 0)
        ::close(fd_);
    if (!klasor_.isEmpty())
        QDir().rmdir(klasor_);
}

bool TutulanDosya::kur(const QString& ad, const QByteArray& icerik)
{
    ad_ = ad;
    icerik_ = icerik;
    klasor_ = QDir::tempPath() + u"/dorvale-paylasim-"_s + QString::number(::getpid());
    if (!QDir().mkpath(klasor_))
        return false;
    fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // The descriptor number ties the mount to this process; rootmode is octal, 40000 being the
    // directory type.
    const QByteArray secenekler = "fd=" + QByteArray::number(fd_)
        + ",rootmode=40000,user_id=" + QByteArray::number(::getuid()) + ",group_id=" + QByteArray::number(::getgid());
    if (::mount("dorvale-test", klasor_.toLocal8Bit().constData(), "fuse", MS_NOSUID | MS_NODEV, secenekler.constData())
        != 0)
        return false;
    bagli_ = true;
    sunucu_ = std::thread([this] { sun(); });
    return true;
}

void TutulanDosya::tut(int ms)
{
    std::lock_guard<std::mutex> k(kilit_);
    tutuluyor_ = true;
    tutmaMs_ = ms;
}

void TutulanDosya::birak()
{
    {
        std::lock_guard<std::mutex> k(kilit_);
        tutuluyor_ = false;
    }
    uyandir_.notify_all();
}

void TutulanDosya::bekle()
{
    std::unique_lock<std::mutex> k(kilit_);
    // Running out of time also clears the hold, so later requests pass at once instead of each
    // waiting tutmaMs_ again.
    if (tutuluyor_ && !uyandir_.wait_for(k, std::chrono::milliseconds(tutmaMs_), [this] { return !tutuluyor_; }))
        tutuluyor_ = false; // held too long: the test fails on its own measure instead
}

bool TutulanDosya::yanitla(quint64 no, int hata, const void* veri, size_t boyut)
{
    fuse_out_header baslik {};
    // The length must equal the bytes written, so an error reply carries the header alone.
    // writev() below sends header and body as the single write that a reply has to be.
    baslik.len = static_cast<uint32_t>(sizeof(baslik) + (hata ? 0 : boyut));
    baslik.error = hata;
    baslik.unique = no;
    iovec parcalar[2] = { { &baslik, sizeof(baslik) }, { const_cast<void*>(veri), hata ? 0 : boyut } };
    return ::writev(fd_, parcalar, veri && !hata ? 2 : 1) >= 0;
}

void TutulanDosya::sun()
{
    std::vector<char> tampon(1024 * 1024 + 4096);
    while (!bitir_) {
        pollfd p { fd_, POLLIN, 0 };
        // The 100 ms limit lets the loop notice bitir_ when no request comes.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(fd_, tampon.data(), tampon.size());
        if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) {
            if (n < 0 && errno == ENODEV)
                return; // unmounted
            continue;
        }
        const auto* istek = reinterpret_cast<const fuse_in_header*>(tampon.data());
        const char* govde = tampon.data() + sizeof(fuse_in_header);
        // The handshake is answered even during a hold, because the kernel sends no other request
        // until it is done.
        if (istek->opcode != FUSE_INIT)
            bekle();
        switch (istek->opcode) {
        case FUSE_INIT: {
            const auto* in = reinterpret_cast<const fuse_init_in*>(govde);
            fuse_init_out out {};
            out.major = FUSE_KERNEL_VERSION;
            out.minor = FUSE_KERNEL_MINOR_VERSION;
            out.max_readahead = in->max_readahead;
            out.max_write = 65536;
            out.max_background = 16;
            out.congestion_threshold = 12;
            out.time_gran = 1;
            yanitla(istek->unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_LOOKUP: {
            if (istek->nodeid != kKok || QString::fromUtf8(govde) != ad_) {
                yanitla(istek->unique, -ENOENT);
                break;
            }
            fuse_entry_out out {}; // nothing cached: every look comes here
            out.nodeid = kDosya;
            out.generation = 1;
            nitelikler(out.attr, kDosya, icerik_.size());
            yanitla(istek->unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_GETATTR: {
            fuse_attr_out out {};
            nitelikler(out.attr, istek->nodeid, icerik_.size());
            yanitla(istek->unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            fuse_open_out out {};
            out.open_flags = FOPEN_DIRECT_IO; // every read comes here
            yanitla(istek->unique, 0, &out, sizeof(out));
            break;
        }
        case FUSE_READ: {
            const auto* in = reinterpret_cast<const fuse_read_in*>(govde);
            // With 10 bytes of content, a read of 4096 at offset 8 returns 2 bytes; one at offset
            // 12 is clamped to 10 and returns none, which means end of file.
            const qint64 bas = std::min<qint64>(static_cast<qint64>(in->offset), icerik_.size());
            const qint64 boyut = std::min<qint64>(in->size, icerik_.size() - bas);
            yanitla(istek->unique, 0, icerik_.constData() + bas, static_cast<size_t>(boyut));
            break;
        }
        case FUSE_READDIR:
            // An empty reply ends the listing, so the folder lists as empty although a lookup by
            // name finds the file.
            yanitla(istek->unique, 0, nullptr, 0);
            break;
        case FUSE_ACCESS:
        case FUSE_FLUSH:
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_DESTROY:
            yanitla(istek->unique, 0);
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break; // no answer
        default:
            yanitla(istek->unique, -ENOSYS);
            break;
        }
    }
}

} // namespace dorvale::test
