#pragma once

#include "shell.hpp"

#include <QTimer>

namespace dorvale {

// Shell on the desktop: documents and folders open with the desktop's programs, programs
// start detached with an argument list, and the PC powers off through systemd.
class DesktopShell final : public Shell {
public:
    DesktopShell();

    bool open(const QString& documentOrAddress) override;
    bool startDetached(const QString& program, const QStringList& arguments = {}) override;
    // Schedules the power-off after the grace; a second call while one is pending changes nothing.
    bool powerOff() override;

    bool kapatmaBekliyor() const { return kapatma_.isActive(); }

    // The power-off command and its grace (tests point them at a harmless program).
    QString kapatmaProgrami = QStringLiteral("systemctl");
    QStringList kapatmaArgumanlari { QStringLiteral("poweroff") };
    int kapatmaBeklemesiMs = 10000;

private:
    QTimer kapatma_;
};

} // namespace dorvale
