#pragma once

#include <QObject>
#include <QString>

namespace dorvale {

// The media player the bells, the announcements, the break music and the previews play
// through. Contract (the real adapter and the fake both keep it):
//  - playStateChange is emitted only when the state really changes;
//  - stop() emits Stopped before it returns;
//  - setUrl() from code emits nothing for the source it replaces;
//  - the end of a source emits MediaEnded, then Stopped;
//  - an unplayable source emits mediaError once (a missing file at once, inside the call);
//    so does a source the sound output could not take (then sesCikisiHatasi() is true);
//  - volume() reads back exactly the 0..100 integer last set;
//  - late events of a replaced source are dropped.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum PlayState {
        Undefined = 0,
        Stopped = 1,
        Paused = 2,
        Playing = 3,
        MediaEnded = 8,
        Transitioning = 9,
        Ready = 10,
    };
    Q_ENUM(PlayState)

    using QObject::QObject;

    // Sets the source (a file path, or empty for none). With autoStart on, play starts.
    virtual void setUrl(const QString& path) = 0;
    virtual QString url() const = 0;

    // A hint that the source `path` will be set and played soon (a bell a few seconds
    // ahead): the real player decodes it now so that play() at the second is heard at once.
    // `saniye` is how much of it will be heard from its start (a bell's play length); 0 means
    // all of it.
    virtual void prepare(const QString& path, double saniye = 0)
    {
        Q_UNUSED(path);
        Q_UNUSED(saniye);
    }

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    virtual int volume() const = 0; // 0..100
    virtual void setVolume(int volume) = 0; // clamped to 0..100
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool autoStart() const = 0;
    virtual void setAutoStart(bool on) = 0;
    // Loop mode: the source starts again at its end; no Stopped/MediaEnded in between.
    virtual bool loop() const = 0;
    virtual void setLoop(bool on) = 0;

    virtual PlayState playState() const = 0;
    // Seconds into the current source and its length (0 when unknown).
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double duration() const = 0;
    // What the last mediaError was about (for messages).
    virtual QString errorText() const = 0;
    // The last mediaError came from the PC's sound output (no stream could be opened, or it
    // broke), not from the file: the same sound may play once the output is back.
    virtual bool sesCikisiHatasi() const { return false; }
    // The sound that plays lost the PC's sound output and waits for it to come back: it is not
    // heard now, and is heard from where it is should the output come back in time.
    virtual bool cikisBekleniyor() const { return false; }

signals:
    void playStateChange(int newState);
    void mediaError();
};

} // namespace dorvale
