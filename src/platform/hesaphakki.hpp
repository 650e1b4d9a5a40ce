#pragma once

#include <QList>
#include <QString>
#include <optional>

struct stat;

namespace dorvale {

// What the kernel keeps of a process's account: its real and file-system user and group and
// its supplementary groups, as /proc/<pid>/status lists them. Nothing the process says of
// itself enters it.
struct Hesap {
    uint gercekUid = 0;
    uint dosyaUid = 0; // the user its file accesses run as
    uint gercekGid = 0;
    uint dosyaGid = 0;
    QList<uint> gruplar;
};

// The account of process `pid`; nullopt when it has ended or cannot be read.
std::optional<Hesap> islemHesabi(int pid);
// Parses the text of a /proc/<pid>/status file.
std::optional<Hesap> hesapOku(const QByteArray& status);

// Whether `hesap` may make and change files in a folder of `klasor`'s owner, group and mode,
// as the kernel judges it without access lists: root may; else the owner's bits for its
// owner, the group's bits for a member of its group (by its own or a supplementary group),
// the others' bits for the rest. Both the real and the file-system user must be allowed, so a
// program another account starts with borrowed rights is judged by the account that started it.
bool yazabilir(const Hesap& hesap, const struct stat& klasor);

// When process `pid` started (clock ticks after boot); 0 when it has ended or cannot be read.
// A process number used again by a later process never has the earlier one's start time.
quint64 baslamaZamani(int pid);

// What the kernel shows of the first thread of process `pid` (a program's window thread):
// whether the process has ended (gone, or killed and not yet reaped), whether it is stopped,
// and how often the thread has given up the processor of its own accord. A thread that
// waits in its event loop and wakes for its timers adds to that count; one that is stopped,
// hung on a lock or a stalled disk, or spins, does not.
struct IsParcacigi {
    bool bitti = true;
    bool durdu = false;
    quint64 gecis = 0;
};
IsParcacigi anaIsParcacigi(int pid);
// Parses the text of a /proc/<pid>/task/<pid>/status file.
IsParcacigi isParcacigiOku(const QByteArray& status);

// The name of user `uid` (its number when it has none).
QString kullaniciAdi(uint uid);

} // namespace dorvale
