/*
 * Downloads one address into a local file through Qt's network classes, without blocking.
 * DoDownload sends a HEAD first if the facts were not asked for yet, then getBaslat sends the GET.
 * As data arrives, durumDenetle checks the status and opens a temporary file, okunanlariIsle fills
 * it, and aktarimBitti puts it in place and reports the result. A running transfer ends through
 * sonlandir, which lets go of the replies, the temporary file and the network manager. calisiyor_
 * and aktarimNo_ tell late callbacks whether their transfer still runs.
 */
#include "internetfile.hpp"

#include "sunucumetni.hpp"
#include "varsayilanadresler.hpp"

#include <QAuthenticator>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// The raw header text of an answer and its terminating NUL must fit this many bytes for
// the facts to be read from the headers; otherwise only the status code counts.
constexpr qsizetype kBaslikTamponu = 1024;

const QString kBulunamadi = u"Could not find Url"_s;
const QString kOkunamadi = u"Could not read Url"_s;
const QString kKonumHatasi = u"Error, while setting position"_s;
const QString kYazilamadi = u"İndirilen dosya bilgisayara yazılamadı."_s;

// Copies the first `boy` bytes of the regular file `yol` (never through a link) to `hedef`.
bool basiniKopyala(const QByteArray& yol, qint64 boy, int hedef)
{
    const int fd = ::open(yol.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st { };
    // The size is checked again on the open file, because it may have changed since ResumeDownload
    // measured it.
    bool tamam = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= boy;
    char tampon[64 * 1024];
    // Copies in blocks of at most 65536 bytes: 150000 bytes go as 65536, 65536 and 18928.
    while (tamam && boy > 0) {
        const ssize_t n = ::read(fd, tampon, static_cast<size_t>(qMin<qint64>(boy, sizeof tampon)));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before `boy` bytes were read, so the copy would be short and
        // counts as failed.
        if (n <= 0) {
            tamam = false;
            break;
        }
        // write may take fewer bytes than it was given, so the rest of the block is offered again.
        for (ssize_t yazilan = 0; yazilan < n;) {
            const ssize_t w = ::write(hedef, tampon + yazilan, static_cast<size_t>(n - yazilan));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                tamam = false;
                break;
            }
            yazilan += w;
        }
        boy -= n;
    }
    ::close(fd);
    return tamam;
}

} // namespace

const QByteArray InternetFile::kAjan = "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)";

InternetFile::InternetFile(QObject* parent)
    : QObject(parent)
{ }

InternetFile::~InternetFile()
{
    if (calisiyor_)
        sonlandir();
    // Left only when a HEAD ran without a transfer, since sonlandir clears head_ too.
    // Disconnecting comes first because abort emits finished at once, which would call
    // basBilgiIsle during destruction.
    if (head_) {
        head_->disconnect(this);
        head_->abort();
    }
}

// Builds the manager from connectType_: 0 takes the system's proxies, 1 the given HTTP proxy, 2
// none. Another value fails, and DoDownload then reports an error. An existing manager is kept, so
// changed proxy settings count only after internetiBirak.
bool InternetFile::OpenInternet()
{
    if (nam_)
        return true;
    QNetworkProxy vekil;
    bool sistem = false;
    switch (connectType_) {
    case 0:
        sistem = true;
        break;
    case 1:
        vekil = QNetworkProxy(QNetworkProxy::HttpProxy, proxyServer_.trimmed(), static_cast<quint16>(proxyPort_));
        break;
    case 2:
        vekil = QNetworkProxy(QNetworkProxy::NoProxy);
        break;
    default:
        return false;
    }
    nam_ = new QNetworkAccessManager(this);
    if (sistem)
        nam_->setProxyFactory(new SistemVekilleri);
    else
        nam_->setProxy(vekil);
    connect(nam_, &QNetworkAccessManager::authenticationRequired, this, [this](QNetworkReply* y, QAuthenticator* a) {
        if (y != head_ && y != get_)
            return;
        // The password never crosses the network in clear: a login over plain http, given
        // in the settings or written into the address, is refused, and said so.
        if (y->url().scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0) {
            if (!siteUser_.isEmpty() || girisDusurulur(url_))
                girisReddedildi_ = true;
            // With the authenticator left untouched the request ends with the server's 401, and
            // girisReddedildi_ then selects the message for the host.
            return;
        }
        if (y != head_ || siteUser_.isEmpty())
            return;
        a->setUser(siteUser_);
        a->setPassword(sitePassword_);
    });
    return true;
}

void InternetFile::internetiBirak()
{
    if (!nam_)
        return;
    // Deletion is deferred because this can run inside a signal of one of the manager's own
    // replies.
    nam_->disconnect(this);
    nam_->deleteLater();
    nam_ = nullptr;
}

QNetworkRequest InternetFile::istekHazirla() const
{
    QNetworkRequest istek { istekAdresi(url_) };
    istek.setHeader(QNetworkRequest::UserAgentHeader, kAjan);
    // The bytes as the server holds them, so that their count matches the announced length.
    istek.setRawHeader("Accept-Encoding", "identity");
    istek.setTransferTimeout(zamanAsimi_);
    // The answer is neither taken from a cache nor stored in one.
    istek.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    istek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return istek;
}

// Asks for the facts with a HEAD and reports through bilgiAlindi. A call while one is running
// joins it, so at most one HEAD is open. Setting bilgiIstendi_ lets later transfers go straight to
// the GET.
void InternetFile::RequestInformation()
{
    bilgiIstendi_ = true;
    if (head_)
        return;
    if (!OpenInternet()) {
        // Sent through the event loop, so the caller gets the signal after this call returns, as
        // with a real request.
        QTimer::singleShot(0, this, [this] { emit bilgiAlindi(); });
        return;
    }
    girisReddedildi_ = false;
    QNetworkRequest istek = istekHazirla();
    // HTTP/2 answers carry no reason phrase, and basBilgiIsle builds its status line with one.
    istek.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* yanit = nam_->head(istek);
    head_ = yanit;
    connect(yanit, &QNetworkReply::finished, this, [this, yanit] { basBilgiIsle(yanit); });
}

void InternetFile::basBilgiIsle(QNetworkReply* yanit)
{
    if (yanit != head_)
        return;
    head_ = nullptr;
    yanit->deleteLater();

    const QVariant durum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    fileExists_ = false;
    lastModified_ = u"Not Available"_s;
    fileSize_ = -1;
    // Without a status no HTTP answer came, and the facts keep the "unknown" values set above.
    if (durum.isValid()) {
        QByteArray metin = "HTTP/1.1 " + QByteArray::number(durum.toInt()) + ' '
            + yanit->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
        for (const auto& [ad, deger] : yanit->rawHeaderPairs())
            metin += ad + ": " + deger + "\r\n";
        metin += "\r\n";
        // The added 1 is the terminating NUL: 1023 bytes of text still fit, 1024 do not.
        if (metin.size() + 1 <= kBaslikTamponu) {
            const QByteArray kucuk = metin.toLower();
            // Finds the name in the lower-case copy and cuts the value from the original at the
            // same index. This works because QByteArray::toLower changes only ASCII letters and
            // keeps the length.
            auto deger = [&](const QByteArray& ad) -> std::optional<QByteArray> {
                const qsizetype i = kucuk.indexOf(ad);
                if (i < 0)
                    return std::nullopt;
                const qsizetype bas = i + ad.size();
                const qsizetype son = metin.indexOf("\r\n", bas);
                return metin.mid(bas, son - bas);
            };
            if (const auto d = deger("last-modified: "))
                lastModified_ = QString::fromLatin1(*d);
            if (const auto d = deger("content-length: ")) {
                bool tamam = false;
                // A length above 2147483647 does not convert and becomes -1, which turns off the
                // size check in aktarimBitti.
                const qint32 boy = d->toInt(&tamam);
                fileSize_ = tamam ? boy : -1;
            }
            fileExists_ = !metin.contains("HTTP/1.1 404 File Not Found");
        } else {
            fileExists_ = durum.toInt() == 200;
        }
    }

    // A transfer was waiting for these facts. The bilgiAlindi handler may cancel it, so calisiyor_
    // is tested again before each next step.
    if (calisiyor_ && bilgiBekleniyor_) {
        bilgiBekleniyor_ = false;
        emit bilgiAlindi();
        if (calisiyor_ && girisReddedildi_) {
            hata(sifresizGirisMetni());
            return;
        }
        if (calisiyor_ && !get_)
            getBaslat();
        return;
    }
    // The manager is dropped only when no transfer runs, since a running GET belongs to it.
    if (!calisiyor_)
        internetiBirak();
    emit bilgiAlindi();
}

void InternetFile::StartDownload()
{
    devamKonumu_ = 0;
    DoDownload();
}

void InternetFile::ResumeDownload()
{
    // Only a file of its own is gone on from; a link counts as no local file.
    const QFileInfo bilgi(localFile_);
    // A partial file of 5000 bytes gives offset 5000; a missing one gives 0, which is a full
    // download.
    devamKonumu_ = bilgi.isFile() && !bilgi.isSymLink() ? bilgi.size() : 0;
    DoDownload();
}

void InternetFile::CancelDownload()
{
    iptalIstegi_ = true;
    if (!calisiyor_)
        return;
    const qint64 konum = sayac_;
    // The transfer is ended before the signal, so the handler may start a new one at once. The
    // reported position includes bytes kept from an earlier download.
    sonlandir();
    emit DownloadCancelled(konum);
}

void InternetFile::DoDownload()
{
    if (calisiyor_)
        return; // one transfer at a time
    ++aktarimNo_;
    calisiyor_ = true;
    iptalIstegi_ = false;
    durumDenetlendi_ = false;
    bilgiBekleniyor_ = false;
    atlanacak_ = 0;
    sayac_ = devamKonumu_;
    // Queued callbacks compare this number with aktarimNo_, so one left from a cancelled transfer
    // cannot act on its successor.
    const quint64 no = aktarimNo_;

    if (!OpenInternet()) {
        bilgiIstendi_ = true; // the request reached nothing; the facts keep their values
        QTimer::singleShot(0, this, [this, no] {
            if (no == aktarimNo_ && calisiyor_)
                hata(kBulunamadi);
        });
        return;
    }
    // If a HEAD is already open, RequestInformation only returns, and basBilgiIsle starts the GET
    // when that answer arrives.
    if (!bilgiIstendi_ || head_) {
        bilgiBekleniyor_ = true;
        RequestInformation();
        return;
    }
    QTimer::singleShot(0, this, [this, no] {
        if (no == aktarimNo_ && calisiyor_ && !get_)
            getBaslat();
    });
}

void InternetFile::getBaslat()
{
    QNetworkRequest istek = istekHazirla();
    // With 5000 bytes present this sends "bytes=5000-", meaning from byte 5000 to the end.
    if (devamKonumu_ > 0)
        istek.setRawHeader("Range", "bytes=" + QByteArray::number(devamKonumu_) + '-');
    QNetworkReply* yanit = nam_->get(istek);
    get_ = yanit;
    connect(yanit, &QNetworkReply::readyRead, this, &InternetFile::okunanlariIsle);
    connect(yanit, &QNetworkReply::finished, this, [this, yanit] { aktarimBitti(yanit); });
}

// Runs once per transfer, at the first data or, for an empty body, at the end. When it returns
// false, hata has already ended the transfer and get_ is null, so callers must return at once.
bool InternetFile::durumDenetle()
{
    const QVariant d = get_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!d.isValid()) {
        hata(kBulunamadi);
        return false;
    }
    const int durum = d.toInt();
    if (durum == 401 && girisReddedildi_) {
        hata(sifresizGirisMetni());
        return false;
    }
    if (devamKonumu_ > 0) {
        if (durum == 206) {
            // "bytes <first>-<last>/<length>": the part must begin where the local file ends.
            const QByteArray aralik = get_->rawHeader("Content-Range").trimmed();
            // For "bytes 5000-9999/10000" the dash is at index 10, so the four characters from
            // index 6 give 5000.
            const qsizetype tire = aralik.indexOf('-');
            bool tamam = false;
            const qint64 ilk
                = aralik.startsWith("bytes ") && tire > 6 ? aralik.mid(6, tire - 6).toLongLong(&tamam) : -1;
            if (!tamam || ilk != devamKonumu_) {
                hata(kKonumHatasi);
                return false;
            }
        } else if (durum == 200) {
            // The server sends the whole resource: skip what the local file already holds.
            atlanacak_ = devamKonumu_;
        } else if (durum == 416) {
            // The server has nothing from this offset on, for example because the local file is
            // already complete. No temporary file exists yet, so the local file stays as it was.
            hata(kKonumHatasi);
            return false;
        } else {
            hata(kBulunamadi);
            return false;
        }
    } else if (durum != 200) {
        hata(kBulunamadi);
        return false;
    }

    // Opened only after the status is accepted, so the body of an error page is never written.
    if (!yerelAc()) {
        hata(kYazilamadi);
        return false;
    }
    durumDenetlendi_ = true;
    return true;
}

bool InternetFile::yerelAc()
{
    if (localFile_.isEmpty())
        return false;
    const QFileInfo bilgi(localFile_);
    const QByteArray hedef = QFile::encodeName(bilgi.absoluteFilePath());
    // The temporary file lies in the target's folder, so rename stays within one directory.
    // mkostemp replaces the X characters in this buffer, which then holds the real name.
    QByteArray sablon
        = QFile::encodeName(bilgi.absolutePath()) + "/." + QFile::encodeName(bilgi.fileName()) + ".indiriliyor-XXXXXX";
    // A new file that nothing else bears: whatever has the local file's name (a file, a
    // second name of another file, a link) is never written through, only replaced at the end.
    const int fd = ::mkostemp(sablon.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // When resuming, the old content is copied first, which leaves the descriptor at the end of
    // it, where new data must go. Once open succeeds, yerel_ owns the descriptor; until then it is
    // closed here.
    if ((devamKonumu_ > 0 && !basiniKopyala(hedef, devamKonumu_, fd))
        || !yerel_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(sablon.constData());
        return false;
    }
    gecici_ = sablon;
    hedefYolu_ = hedef;
    return true;
}

// Gives the temporary file the local file's name. An empty gecici_ means nothing is pending, so
// the second call, from sonlandir, does nothing. If flush or rename fails, the temporary file is
// removed and the earlier local file remains.
bool InternetFile::yerineKoy()
{
    if (gecici_.isEmpty())
        return true;
    const bool yazildi = yerel_.flush();
    yerel_.close();
    const QByteArray gecici = std::exchange(gecici_, {});
    if (yazildi && ::rename(gecici.constData(), hedefYolu_.constData()) == 0)
        return true;
    ::unlink(gecici.constData());
    return false;
}

void InternetFile::okunanlariIsle()
{
    if (!calisiyor_ || !get_)
        return;
    if (!durumDenetlendi_ && !durumDenetle())
        return;
    const quint64 no = aktarimNo_;
    while (get_ && get_->bytesAvailable() > 0) {
        QByteArray parca = get_->read(kParca);
        // With 5000 bytes to skip, a piece of 4096 is dropped whole and the next one loses its
        // first 904.
        if (atlanacak_ > 0) {
            const qint64 atla = qMin<qint64>(atlanacak_, parca.size());
            parca.remove(0, atla);
            atlanacak_ -= atla;
            if (parca.isEmpty())
                continue;
        }
        sayac_ += parca.size();
        // The count may not pass 2147483647, the same limit that fileSize_ has.
        if (sayac_ > std::numeric_limits<qint32>::max()) {
            hata(kOkunamadi);
            return;
        }
        if (yerel_.write(parca) != parca.size()) {
            hata(kYazilamadi);
            return;
        }
        emit DownloadProgress(sayac_);
        if (no != aktarimNo_ || !calisiyor_)
            return; // the host ended the transfer in its progress handler
        if (iptalIstegi_) {
            CancelDownload();
            return;
        }
    }
}

void InternetFile::aktarimBitti(QNetworkReply* yanit)
{
    if (!calisiyor_ || yanit != get_)
        return;
    // An answer without a body never emits readyRead, so its status is checked here and an empty
    // file is still created.
    if (!durumDenetlendi_ && !durumDenetle())
        return;
    const quint64 no = aktarimNo_;
    // Bytes still buffered are written before the error test, so a broken transfer keeps all that
    // arrived for ResumeDownload.
    okunanlariIsle();
    if (no != aktarimNo_ || !calisiyor_)
        return;
    if (yanit->error() != QNetworkReply::NoError) {
        hata(kOkunamadi);
        return;
    }
    // The server sent the whole resource, but it was shorter than the local file.
    if (atlanacak_ > 0) {
        hata(kKonumHatasi);
        return;
    }
    // The last read returns no bytes; its progress event repeats the final count.
    emit DownloadProgress(sayac_);
    if (no != aktarimNo_ || !calisiyor_)
        return;
    if (iptalIstegi_) {
        CancelDownload();
        return;
    }
    // Done before sonlandir, which ignores the result of yerineKoy, so that a failed rename
    // reaches the host as an error.
    if (!yerineKoy()) {
        hata(kYazilamadi);
        return;
    }
    const qint64 alinan = sayac_;
    sonlandir();
    // sayac_ includes resumed bytes, so it is compared with the full length from the HEAD. On a
    // mismatch the file is already in place, and only the signal differs.
    if (fileSize_ >= 0 && fileSize_ != alinan)
        emit DownloadError(kOkunamadi);
    else
        emit DownloadComplete();
}

// Ends the transfer without telling the host; callers emit their signal afterwards. Each reply is
// cleared from its member and disconnected before abort, because abort emits finished at once and
// would re-enter this class.
void InternetFile::sonlandir()
{
    calisiyor_ = false;
    bilgiBekleniyor_ = false;
    if (get_) {
        QNetworkReply* y = get_;
        get_ = nullptr;
        y->disconnect(this);
        // An answer with an error status ends by itself; aborting it would report a second error.
        if (y->error() == QNetworkReply::NoError
            && y->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400)
            y->abort();
        y->deleteLater();
    }
    if (head_) {
        QNetworkReply* y = head_;
        head_ = nullptr;
        y->disconnect(this);
        // An answer with an error status ends by itself; aborting it would report a second error.
        if (y->error() == QNetworkReply::NoError
            && y->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400)
            y->abort();
        y->deleteLater();
    }
    // What arrived takes the local file's name, also after a failure or a cancel.
    yerineKoy();
    // Comes last because the replies handled above are children of the manager.
    internetiBirak();
}

// The state is settled before the signal, so an error handler may start or resume a transfer
// directly.
void InternetFile::hata(const QString& aciklama)
{
    sonlandir();
    emit DownloadError(aciklama);
}

} // namespace dorvale
