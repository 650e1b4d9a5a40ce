#pragma once

#include <QString>

namespace dorvale {

// Whether a process is a copy of this program, on what the kernel says, never on a name the
// process gave itself (its name and its command line are whatever it was started under).
//
// A process of this user (or any process, for root) is looked at directly: the program file
// it runs, compared with this program's by device and inode. Another account's process cannot
// be looked at that way, so every copy answers on a socket of its own
// ("dorvale.kopya.<pid>" in the abstract namespace) with its own memory map and auxiliary
// vector, opened by itself and handed over as open files: the kernel tells whose they are, and
// what they say of the program file the process runs cannot be chosen by it.
namespace KopyaKaniti {

enum class Sonuc {
    Program, // a copy of this program
    Degil, // not this program, or it cannot show that it is
    Yanitsiz // it did not answer in time: nothing proven yet
};

// Starts answering for this process (once per process; later calls do nothing). False when
// the socket could not be had (another process holds its name).
bool sun();
// Looks at process `pid`; waits at most `beklemeMs` for its answer.
Sonuc sor(int pid, int beklemeMs);
// The socket name of process `pid` (without the leading NUL).
QByteArray soketAdi(int pid);

} // namespace KopyaKaniti

} // namespace dorvale
