#pragma once

#include <QObject>

namespace dorvale {

// GStreamer's start (its library set up and its plugin registry read, or built anew: seconds
// on a new account or after a GStreamer update) is done once at program start on a thread of
// its own, not by the first player or decoder on the window thread at a bell's preparation.
//
// Whoever makes a media player or a decoder asks `gstHazir()` first; while the start runs it
// waits for `GstIsinma::ornek().hazir()` (on the window thread) instead of blocking there. A
// program that never starts it (tests of other parts) finds GStreamer ready at once, as before.
class GstIsinma : public QObject {
    Q_OBJECT
public:
    static GstIsinma& ornek();
    // Starts GStreamer on a thread of its own; the second call does nothing.
    void baslat();
    // GStreamer can be used now without waiting (started, or never asked to start here).
    bool hazir() const;
    // The start was asked for in this process.
    bool istendi() const;

signals:
    // The start has finished (emitted on the thread of this object, the window's).
    void hazirOldu();

private:
    GstIsinma() = default;
};

// Shorthands for GstIsinma::ornek().
void gstreameriIsit();
bool gstHazir();

} // namespace dorvale
