/*
 * Asks the kernel, through /proc, who a process runs as, when it started and whether its first
 * thread still makes progress, and judges folder rights from the answer. Reading is kept apart
 * from parsing: a file that cannot be opened becomes empty text, which the parsers turn into their
 * "ended or unreadable" result. No state is kept between calls, so a caller that needs several
 * facts about one process number must check for itself that they belong together.
 */
#include "hesaphakki.hpp"

#include <QFile>

#include <pwd.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

QByteArray oku(const QByteArray& yol)
{
    QFile f(QString::fromLatin1(yol));
    return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.read(64 * 1024) : QByteArray();
}

// The first class that matches decides alone. With mode 0570 the owner is refused though the
// group's bits would allow it. Write and search are both required, because making a file in a
// folder takes both.
bool izin(const struct stat& k, uint uid, uint gid, const QList<uint>& gruplar)
{
    if (uid == 0)
        return true;
    if (uid == k.st_uid)
        return (k.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR);
    if (gid == k.st_gid || gruplar.contains(uint(k.st_gid)))
        return (k.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP);
    return (k.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH);
}

} // namespace

// One malformed number in these three lines voids the whole result, and Uid and Gid must each have
// four values. Groups may be empty or absent.
std::optional<Hesap> hesapOku(const QByteArray& status)
{
    // "Uid:\t<real>\t<effective>\t<saved>\t<fs>"; the same for "Gid:"; "Groups:\t<g> <g> ..."
    std::optional<QList<uint>> uid, gid;
    QList<uint> gruplar;
    for (const QByteArray& satir : status.split('\n')) {
        const qsizetype iki = satir.indexOf(':');
        if (iki <= 0)
            continue;
        const QByteArray ad = satir.left(iki);
        if (ad != "Uid" && ad != "Gid" && ad != "Groups")
            continue;
        QList<uint> sayilar;
        for (const QByteArray& p : satir.mid(iki + 1).simplified().split(' ')) {
            if (p.isEmpty())
                continue;
            bool ok = false;
            const uint n = p.toUInt(&ok);
            if (!ok)
                return std::nullopt;
            sayilar << n;
        }
        if (ad == "Groups")
            gruplar = sayilar;
        else if (sayilar.size() != 4)
            return std::nullopt;
        else
            (ad == "Uid" ? uid : gid) = sayilar;
    }
    if (!uid || !gid)
        return std::nullopt;
    return Hesap { uid->at(0), uid->at(3), gid->at(0), gid->at(3), gruplar };
}

std::optional<Hesap> islemHesabi(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    return hesapOku(oku("/proc/" + QByteArray::number(pid) + "/status"));
}

// For a program with real user 1000 and file-system user 0, the second check passes as root, so
// user 1000's own bits decide.
bool yazabilir(const Hesap& h, const struct stat& klasor)
{
    return izin(klasor, h.gercekUid, h.gercekGid, h.gruplar) && izin(klasor, h.dosyaUid, h.dosyaGid, h.gruplar);
}

quint64 baslamaZamani(int pid)
{
    if (pid <= 0)
        return 0;
    const QByteArray satir = oku("/proc/" + QByteArray::number(pid) + "/stat");
    // "pid (name) state ppid ...": the name may hold blanks and brackets; the fields after
    // its last ')' count from the state (field 3); the start time is field 22.
    const QList<QByteArray> p = satir.mid(satir.lastIndexOf(')') + 1).simplified().split(' ');
    // Index 0 is field 3, so field 22 is index 19. Empty text splits into a single part and gives
    // 0.
    return p.size() > 19 ? p[19].toULongLong() : 0;
}

IsParcacigi isParcacigiOku(const QByteArray& status)
{
    // "State:\tS (sleeping)"; "voluntary_ctxt_switches:\t1234"
    IsParcacigi p;
    bool durumVar = false, gecisVar = false;
    for (const QByteArray& satir : status.split('\n')) {
        if (satir.startsWith("State:")) {
            const QByteArray d = satir.mid(6).trimmed();
            if (d.isEmpty())
                return {};
            durumVar = true;
            p.bitti = d[0] == 'Z' || d[0] == 'X';
            p.durdu = d[0] == 'T' || d[0] == 't';
        } else if (satir.startsWith("voluntary_ctxt_switches:")) {
            p.gecis = satir.mid(24).trimmed().toULongLong(&gecisVar);
        }
    }
    // Both lines must have been read; otherwise the default result says the thread has ended,
    // never that it is alive with a count of 0.
    if (!durumVar || !gecisVar)
        return {};
    return p;
}

IsParcacigi anaIsParcacigi(int pid)
{
    if (pid <= 0)
        return {};
    const QByteArray n = QByteArray::number(pid);
    return isParcacigiOku(oku("/proc/" + n + "/task/" + n + "/status"));
}

QString kullaniciAdi(uint uid)
{
    // The thread-safe form: the guard looks names up off the window thread.
    passwd p {};
    passwd* bulunan = nullptr;
    char tampon[4096];
    // The name points into the local buffer, so it is converted before returning. A failed lookup
    // falls through to the number.
    if (::getpwuid_r(uid, &p, tampon, sizeof tampon, &bulunan) == 0 && bulunan)
        return QString::fromLocal8Bit(bulunan->pw_name);
    return QString::number(uid);
}

} // namespace dorvale
