#pragma once

#include <QString>
#include <QStringList>

namespace dorvale {

// Starting things outside the program.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address, or an existing document or folder with its associated program.
    virtual bool open(const QString& documentOrAddress) = 0;
    // Starts a program detached, with an argument list (never a shell string).
    virtual bool startDetached(const QString& program, const QStringList& arguments = {}) = 0;
    // Powers the PC off after a 10-second grace.
    virtual bool powerOff() = 0;
};

} // namespace dorvale
