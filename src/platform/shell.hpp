#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dorvale {

// Starting things outside the program.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address, or an existing document or folder with its associated program.
    virtual bool open(const QString& documentOrAddress) = 0;
    // Opens as `open` does and tells `acildi` whether it was opened: where the desktop's
    // opener finds no program for it, it ends with a failure, which `open` cannot wait
    // for. `acildi` runs once, at once or later from the event loop; the wait never blocks.
    virtual void openThen(const QString& documentOrAddress, std::function<void(bool acildi)> acildi)
    {
        const bool sonuc = open(documentOrAddress);
        if (acildi)
            acildi(sonuc);
    }
    // Starts a program detached, with an argument list (never a shell string).
    virtual bool startDetached(const QString& program, const QStringList& arguments = {}) = 0;
    // Powers the PC off after a 10-second grace.
    virtual bool powerOff() = 0;
};

} // namespace dorvale
