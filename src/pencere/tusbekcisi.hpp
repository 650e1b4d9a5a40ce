#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace dorvale {

// Tells a key's own press from the repeats of a key held down, however they arrive. While
// a box runs its own event loop, the repeats of a held key mostly come as a release and a
// press of the same moment, without the repeat mark, like a new press; a key held from
// before can also come as presses without a release between them. One guard for the whole
// application watches every key (an application event filter), so it knows which keys are
// down already when a box opens.
//
// A guarded window (a question, a finder) takes no key whose own press it has not seen
// while it stood: the presses, repeats and release of a key pressed before it opened (the
// E of Ctrl+E that asked the question, a Return held in the window before it) never reach
// it, nor its buttons' shortcuts. Keys pressed in it act as usual, repeats included. Each
// showing of a window is a new box: a key held from its last showing (one window asks one
// question after another) answers nothing in the next.
//
// A key let go while a box opens is often let go in the window the box now blocks: the
// window system drops that release before any filter of ours. On an X server the guard reads
// the server's own key events as well, so such a release is known, and the next press of the
// key (typing on in the box that the key opened) is the person's at once.
class TusBekcisi : public QObject, public QAbstractNativeEventFilter {
public:
    // The application's guard, installed on first use (call it early: it learns which keys
    // are down only from the presses it sees).
    static TusBekcisi& kur();
    // Guards a window (and everything in it) for its whole life.
    static void koru(QObject* pencere);

    // The press is a key's own press, not a held key's repeat. The same event asked twice
    // (a key passed on to the parents) gets the same answer.
    bool taze(const QKeyEvent* e);

    bool nativeEventFilter(const QByteArray& tur, void* ileti, qintptr* sonuc) override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    explicit TusBekcisi(QObject* parent);

    struct Tus {
        bool basili = false; // seen pressed and not released since
        // Its last press or release: the same event asked again is known by it.
        const void* adres = nullptr;
        int tur = 0;
        quint64 zaman = 0;
        bool tekrar = false;
        int kip = 0;
        bool taze = false;
        QPointer<QObject> sahip; // the guarded window that saw its last own press
        bool sahipVar = false; // the last own press went to a guarded window
    };

    // A release the window system sent for a key (by its scan code), and whether the press
    // of the same moment followed it (the pair a held key's repeat comes as).
    struct Birakma {
        quint64 zaman = 0;
        bool cift = false;
    };

    static int tusKodu(const QKeyEvent* e);
    // The key was let go between its last event we saw and this press, by what the window
    // system itself sent.
    bool aradaBirakildi(const QKeyEvent* e, const Tus& t) const;
    static QObject* korunan(QObject* nesne);
    Tus& durum(int kod);
    // Classifies and notes the event, unless it is the key's last one asked again.
    bool sinifla(const QKeyEvent* e);

    QHash<int, Tus> tuslar_;
    QHash<quint32, QList<Birakma>> birakmalar_;
};

} // namespace dorvale
