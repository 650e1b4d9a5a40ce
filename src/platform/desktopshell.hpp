#pragma once

#include "shell.hpp"

#include <QTimer>
#include <optional>

class QUrl;

namespace dorvale {

// Shell on the desktop: documents and folders open with the desktop's programs, programs
// start detached with an argument list, and the PC powers off through systemd.
class DesktopShell final : public Shell {
public:
    DesktopShell();

    bool open(const QString& documentOrAddress) override;
    // The opener's exit status decides: 0 opened, anything else (no program for the file,
    // no browser) not. An opener still running after `acmaBeklemesiMs` holds the program
    // it started: opened.
    void openThen(const QString& documentOrAddress, std::function<void(bool acildi)> acildi) override;
    bool startDetached(const QString& program, const QStringList& arguments = {}) override;
    // Schedules the power-off after the grace; a second call while one is pending changes nothing.
    bool powerOff() override;

    bool kapatmaBekliyor() const { return kapatma_.isActive(); }

    // The desktop's opener of documents and addresses, given the address as its one
    // argument (tests point it at a recorder). When it is not installed, Qt's desktop
    // services open them.
    QString acmaProgrami = QStringLiteral("xdg-open");
    // Openers hand a local file to its program without the address's anchor
    // ("index.html#10001" opens at the top). A local page with an anchor is therefore opened
    // through a small page of our own, written here, that leads the browser to the anchor.
    QString yonlendirmeKlasoru;

    // The power-off command and its grace (tests point them at a harmless program).
    QString kapatmaProgrami = QStringLiteral("systemctl");
    QStringList kapatmaArgumanlari { QStringLiteral("poweroff") };
    int kapatmaBeklemesiMs = 10000;
    int acmaBeklemesiMs = 10000;

private:
    // The address to hand to the opener; nothing when there is nothing to open.
    std::optional<QUrl> acilacakAdres(const QString& documentOrAddress) const;
    bool ac(const QUrl& adres);
    QString yonlendirmeSayfasi(const QUrl& hedef) const;

    QTimer kapatma_;
};

} // namespace dorvale
