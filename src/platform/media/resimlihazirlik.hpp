#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace dorvale {

class GstOynatici;

// A sound with a picture (the anthem with lyrics, a .wmv) prepared ahead of its play. It
// cannot be decoded ahead (Qt 6.4's audio decoder may crash on a file with a video stream);
// it is prepared in a media player of its own instead: loaded and started muted until its
// sound reaches the output, then paused at its head. Its play then resumes a pipeline whose
// output stream is already running, rather than one still to be built (merely loaded and
// paused, the output stream comes up only at the play, late, and drops the sound's first
// second).
//
// One such player is held at a time, by the source's player (QtMediaPlayer), which takes it
// over as its source's player when that source is set, and lets it go when the output it was
// built on goes (a restart of the sound server, a new default output). Not taken within a
// minute (its bell passed silently), it is let go, so an idle pipeline does not stay open all
// day. Nothing here waits for GStreamer's start or the sound server: what needs GStreamer
// goes on once it is up.
class ResimliHazirlik final : public QObject {
    Q_OBJECT
public:
    // Makes the media player for `yol` (with its owner's picture, level and output).
    using OynaticiYap = std::function<GstOynatici*(const QString& yol)>;

    explicit ResimliHazirlik(OynaticiYap yap, QObject* parent = nullptr);
    ~ResimliHazirlik() override;

    // The file at `yol` (absolute) will be played soon; `kusak` is its owner's output
    // generation now (a pipeline built in an earlier one fails as the output's). Prepared
    // already, it is kept longer.
    void hazirla(const QString& yol, quint64 kusak);
    // Prepared for `yol` and its source has not failed.
    bool hazir(const QString& yol) const;
    // Its sound has reached the output once: it waits paused at its head, its stream running.
    bool akisAcik() const { return akisAcik_; }
    // Hands the player prepared for `yol` over (null when none is, or it failed): the caller
    // owns it now, and `kusak` tells the output generation it was built in.
    GstOynatici* devret(const QString& yol, quint64& kusak);
    // Lets the player go.
    void birak();

private:
    void kur();

    OynaticiYap yap_;
    GstOynatici* oynatici_ = nullptr;
    QString yol_; // the sound it holds, or waits to build once GStreamer is up
    quint64 kusak_ = 0;
    bool hatali_ = false; // its source failed while loading
    bool akisAcik_ = false;
    QTimer sure_;
};

} // namespace dorvale
