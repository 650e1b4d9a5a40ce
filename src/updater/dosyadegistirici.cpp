/*
 * Replaces a file so that its name refers to either the old or the complete new content. yaz()
 * carries out the steps in a fixed order, and kopyala() reads a regular file and ends in yaz().
 * Failures return false and, when the caller passed a pointer, leave a message in it.
 */
#include "dosyadegistirici.hpp"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale::DosyaDegistirici {

namespace {

// Returns false so that callers can report and leave in one statement. The error code comes as a
// number because errno may change before the text is built.
bool hataVer(QString* hata, const QString& metin, int kod)
{
    if (hata)
        *hata = metin + u": "_s + QString::fromLocal8Bit(std::strerror(kod));
    return false;
}

bool hepsiniYaz(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        // write() may take fewer bytes than asked, so the loop continues after those written; a
        // call interrupted by a signal is repeated.
        const ssize_t w = ::write(fd, p, static_cast<size_t>(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// Makes the new name of a file in `klasor` durable.
void klasoruEsitle(const QByteArray& klasor)
{
    // By now the rename has succeeded, so a failure here is not reported.
    const int fd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool yaz(const QString& hedef, const QByteArray& veri, unsigned izin, QString* hata)
{
    const QFileInfo bilgi(hedef);
    const QByteArray klasor = QFile::encodeName(bilgi.absolutePath());
    const QByteArray hedefYolu = QFile::encodeName(bilgi.absoluteFilePath());
    // The temporary file must lie in the target's folder, since rename() cannot cross file
    // systems. mkostemp() replaces the X characters in place, so sablon then holds the real name.
    QByteArray sablon = klasor + '/' + '.' + QFile::encodeName(bilgi.fileName()) + ".yeni-XXXXXX";

    const int fd = ::mkostemp(sablon.data(), O_CLOEXEC);
    if (fd < 0)
        return hataVer(hata, u"Geçici dosya oluşturulamadı"_s, errno);
    auto vazgec = [&](const QString& metin) {
        // Saved first, because close() and unlink() can overwrite errno.
        const int kod = errno;
        ::close(fd);
        ::unlink(sablon.constData());
        return hataVer(hata, metin, kod);
    };
    if (!hepsiniYaz(fd, veri.constData(), veri.size()))
        return vazgec(u"Dosya yazılamadı"_s);
    // mkostemp() creates the file readable and writable by its owner only; fchmod() sets the
    // wanted bits without the umask.
    if (::fchmod(fd, static_cast<mode_t>(izin)) != 0)
        return vazgec(u"Dosya izinleri verilemedi"_s);
    // The content must be on disk before the rename, or a power cut could leave the target's name
    // on an incomplete file.
    if (::fsync(fd) != 0)
        return vazgec(u"Dosya diske yazılamadı"_s);
    // vazgec() is not used from here on, as it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int kod = errno;
        ::unlink(sablon.constData());
        return hataVer(hata, u"Dosya kapatılamadı"_s, kod);
    }
    if (::rename(sablon.constData(), hedefYolu.constData()) != 0) {
        const int kod = errno;
        ::unlink(sablon.constData());
        return hataVer(hata, u"Dosya yerine konamadı"_s, kod);
    }
    klasoruEsitle(klasor);
    return true;
}

bool kopyala(const QString& kaynak, const QString& hedef, QString* hata)
{
    QFile dosya(kaynak);
    struct stat st { };
    // fstat() on the open handle describes the very file being read; folders and devices are
    // refused.
    if (!dosya.open(QIODevice::ReadOnly) || ::fstat(dosya.handle(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (hata)
            *hata = u"Dosya okunamadı: "_s + kaynak;
        return false;
    }
    const QByteArray veri = dosya.readAll();
    // readAll() returns whatever it got even when reading fails, so only error() reveals a partial
    // read.
    if (dosya.error() != QFileDevice::NoError) {
        if (hata)
            *hata = u"Dosya okunamadı: "_s + kaynak;
        return false;
    }
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    return yaz(hedef, veri, st.st_mode & 07777, hata);
}

} // namespace dorvale::DosyaDegistirici
