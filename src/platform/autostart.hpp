#pragma once

#include <QString>

namespace dorvale {

// Start-with-the-session entries, by value name (as the auto-start values of the original
// platform): freedesktop autostart files in $XDG_CONFIG_HOME/autostart/. Only entries this
// program wrote are read, rewritten or removed; another program's file is never touched.
class Autostart {
public:
    Autostart();
    explicit Autostart(QString folder);

    static QString defaultFolder();

    // The command stored under `name`, or empty text.
    QString read(const QString& name) const;
    void write(const QString& name, const QString& command);
    void remove(const QString& name);

    QString fileFor(const QString& name) const;

private:
    QString folder_;
};

} // namespace dorvale
