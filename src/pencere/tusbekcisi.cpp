#include "tusbekcisi.hpp"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdint>
#include <cstring>

namespace dorvale {

namespace {
// The mark of a guarded window.
constexpr char kKorunan[] = "dorvaleTusKorumasi";
// A key seen down longer ago than this without a release lost its release on the way (the
// focus went to another program, or to a window a box blocks): its next press is a new one.
// The first repeat comes after the repeat delay (well under a second), the next ones many
// times a second.
constexpr quint64 kUnutma = 1000;
// The releases kept per key: a few are enough to span the time since its last event we saw.
constexpr qsizetype kBirakmaSayisi = 8;

// The X protocol's key events as they come from the server (the same 32-byte layout for a
// press and a release): the kind, the key's code and the server's time in milliseconds,
// which is also what the key events of the application carry.
constexpr std::uint8_t kXTusBasildi = 2;
constexpr std::uint8_t kXTusBirakildi = 3;
struct XTusOlayi {
    std::uint8_t tur;
    std::uint8_t kod;
    std::uint16_t sira;
    std::uint32_t zaman;
};
} // namespace

TusBekcisi::TusBekcisi(QObject* parent)
    : QObject(parent)
{ }

TusBekcisi& TusBekcisi::kur()
{
    static QPointer<TusBekcisi> bekci;
    if (!bekci) {
        QCoreApplication* uyg = QCoreApplication::instance();
        bekci = new TusBekcisi(uyg);
        if (uyg) {
            uyg->installEventFilter(bekci);
            uyg->installNativeEventFilter(bekci);
        }
    }
    return *bekci;
}

void TusBekcisi::koru(QObject* pencere)
{
    kur();
    if (pencere)
        pencere->setProperty(kKorunan, true);
}

int TusBekcisi::tusKodu(const QKeyEvent* e)
{
    // The key itself, whatever the modifiers make of its text (Ctrl released first, the
    // repeats of E come without it).
    return e->key();
}

QObject* TusBekcisi::korunan(QObject* nesne)
{
    for (QObject* o = nesne; o; o = o->parent())
        if (o->property(kKorunan).toBool())
            return o;
    return nullptr;
}

TusBekcisi::Tus& TusBekcisi::durum(int kod)
{
    return tuslar_[kod];
}

bool TusBekcisi::nativeEventFilter(const QByteArray& tur, void* ileti, qintptr* sonuc)
{
    Q_UNUSED(sonuc);
    if (!ileti || tur != "xcb_generic_event_t")
        return false;
    XTusOlayi x;
    std::memcpy(&x, ileti, sizeof x);
    const std::uint8_t cins = x.tur & 0x7f;
    if (cins == kXTusBirakildi) {
        QList<Birakma>& l = birakmalar_[x.kod];
        l.append({ x.zaman, false });
        if (l.size() > kBirakmaSayisi)
            l.removeFirst();
    } else if (cins == kXTusBasildi) {
        // A press of the same moment as a release: the two are a held key's repeat.
        auto it = birakmalar_.find(x.kod);
        if (it != birakmalar_.end() && !it->isEmpty() && it->last().zaman == x.zaman)
            it->last().cift = true;
    }
    return false;
}

bool TusBekcisi::aradaBirakildi(const QKeyEvent* e, const Tus& t) const
{
    const quint64 zaman = e->timestamp();
    if (e->nativeScanCode() == 0 || zaman == 0 || t.zaman == 0)
        return false;
    const auto it = birakmalar_.constFind(e->nativeScanCode());
    if (it == birakmalar_.constEnd())
        return false;
    for (const Birakma& b : *it)
        if (!b.cift && b.zaman >= t.zaman && b.zaman < zaman)
            return true;
    return false;
}

bool TusBekcisi::sinifla(const QKeyEvent* e)
{
    const int tur = e->type();
    const quint64 zaman = e->timestamp();
    const int kip = int(e->modifiers().toInt());
    Tus& t = durum(tusKodu(e));
    if (t.adres == e && t.tur == tur && t.zaman == zaman && t.tekrar == e->isAutoRepeat() && t.kip == kip)
        return t.taze; // passed on to the parents: the same event

    bool taze = true;
    if (tur != QEvent::KeyRelease) {
        // Let go meanwhile where we could not see it (in a window a box blocks): not held.
        if (t.basili && aradaBirakildi(e, t))
            t.basili = false;
        // Still down: the presses that follow are its repeats, while they come soon after
        // (a release lost on the way, when the focus went to another program, does not
        // hold the key for ever). An event without a time was made by a program: only its
        // repeat mark tells.
        const bool ayniSaat = zaman != 0 && t.zaman != 0 && zaman >= t.zaman && zaman - t.zaman <= kUnutma;
        const bool tutuluyor = t.basili && ayniSaat;
        // The pair a held key's repeat comes as: a release and a press of the same moment.
        const bool cift = zaman != 0 && t.tur == QEvent::KeyRelease && t.zaman == zaman && !t.basili;
        taze = !e->isAutoRepeat() && !tutuluyor && !cift;
    }
    if (tur == QEvent::ShortcutOverride)
        return taze; // the press itself follows; it is the one noted
    if (tur == QEvent::KeyPress)
        t.basili = true;
    else if (!e->isAutoRepeat())
        t.basili = false;
    t.adres = e;
    t.tur = tur;
    t.zaman = zaman;
    t.tekrar = e->isAutoRepeat();
    t.kip = kip;
    t.taze = taze;
    return taze;
}

bool TusBekcisi::taze(const QKeyEvent* e)
{
    return sinifla(e);
}

bool TusBekcisi::eventFilter(QObject* nesne, QEvent* olay)
{
    const auto tur = olay->type();
    if (tur == QEvent::Show && nesne->property(kKorunan).toBool()) {
        // Shown anew (one box asks one question after another): a key pressed in its last
        // showing is from before this one.
        for (Tus& t : tuslar_)
            if (t.sahipVar && t.sahip == nesne) {
                t.sahip = nullptr;
                t.sahipVar = false;
            }
        return false;
    }
    if (tur == QEvent::ApplicationDeactivate) {
        // The keys go to another program now: their releases are not ours to see.
        for (Tus& t : tuslar_)
            t.basili = false;
        return false;
    }
    if (tur != QEvent::KeyPress && tur != QEvent::KeyRelease && tur != QEvent::ShortcutOverride)
        return false;
    auto* k = static_cast<QKeyEvent*>(olay);
    const bool yeni = sinifla(k);
    QObject* pencere = korunan(nesne);
    Tus& t = durum(tusKodu(k));
    if (tur == QEvent::KeyPress && yeni && !k->isAutoRepeat()) {
        t.sahip = pencere;
        t.sahipVar = pencere != nullptr;
    }
    if (!pencere)
        return false;
    const bool onun = t.sahipVar && t.sahip == pencere;
    switch (tur) {
    case QEvent::ShortcutOverride:
        if (yeni || onun)
            return false;
        // Taken as a plain key, so no shortcut fires; the press itself is then held back.
        olay->accept();
        return true;
    case QEvent::KeyPress:
        return !yeni && !onun;
    default:
        return !onun;
    }
}

} // namespace dorvale
