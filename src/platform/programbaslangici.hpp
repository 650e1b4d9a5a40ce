#pragma once

#include <QtGlobal>

namespace dorvale {

// The programs take no arguments. Qt reads its own options from the command line (-reverse,
// -platform, -style...), so the application object is given the program's name alone.
class ProgramArgumanlari {
public:
    ProgramArgumanlari(int argc, char** argv);
    int& argc() { return argc_; }
    char** argv() { return argv_; }

private:
    int argc_ = 1;
    char* argv_[2] = { nullptr, nullptr };
};

// Where no display can be opened, a program with windows says so in one line and ends with 1
// instead of aborting. `ekranHazirla` runs before the application object: the platforms Qt
// tries end with the off-screen one, so that the start itself cannot fail, and Qt's own
// messages of the try are held. `ekranAcildi` runs right after it: false (the line written
// on stderr) when only the off-screen platform could be opened. A platform chosen by the
// environment (QT_QPA_PLATFORM) is kept, and an off-screen one chosen so is a display.
void ekranHazirla();
bool ekranAcildi(const char* program);

} // namespace dorvale
