#pragma once

// Timers run in simulated time, each on its own schedule, as the event loop runs them: a
// timer fires its interval after it was (re)started and then every interval; after each
// firing the work that the handler posted is done, and the handler's run takes 1 ms, so a
// timer started inside it fires after the timer that started it. The wall clock (FakeClock) moves with
// the simulated monotonic time; a test may set the wall clock elsewhere (a clock change),
// which does not move the timers.

#include "fakeclock.hpp"

#include <QCoreApplication>
#include <QProperty>
#include <QTimer>
#include <QTimerEvent>
#include <functional>
#include <memory>
#include <vector>

namespace dorvale::test {

class SanalZaman {
public:
    SanalZaman(FakeClock& clock, std::function<void()> sonra)
        : clock_(clock)
        , sonra_(std::move(sonra))
    { }

    void ekle(QTimer* t)
    {
        auto k = std::make_unique<Kayit>();
        Kayit* kp = k.get();
        kp->t = t;
        kp->not_ = t->bindableActive().addNotifier([this, kp] { kur(*kp); });
        kur(*kp);
        kayitlar_.push_back(std::move(k));
    }

    // The next firing of an active timer at the wall-clock moment `an` (a chosen phase).
    void sonrakiniKur(QTimer* t, const QDateTime& an)
    {
        for (auto& k : kayitlar_)
            if (k->t == t && t->isActive())
                k->sonraki = mono_ + clock_.now().msecsTo(an);
    }

    // Runs every timer due until the wall clock reads `bitis`.
    void kos(const QDateTime& bitis)
    {
        for (;;) {
            Kayit* ilk = nullptr;
            for (auto& k : kayitlar_)
                if (k->sonraki >= 0
                    && (!ilk || k->sonraki < ilk->sonraki || (k->sonraki == ilk->sonraki && k->sira < ilk->sira)))
                    ilk = k.get();
            const qint64 kalan = clock_.now().msecsTo(bitis);
            if (!ilk || ilk->sonraki - mono_ > kalan) {
                ilerle(std::max<qint64>(0, kalan));
                return;
            }
            ilerle(std::max<qint64>(0, ilk->sonraki - mono_));
            QTimer* t = ilk->t;
            if (!t->isSingleShot()) {
                // As the event loop does: a timer that fell behind fires once and then keeps
                // its interval from now.
                ilk->sonraki += std::max(1, t->interval());
                if (ilk->sonraki <= mono_)
                    ilk->sonraki = mono_ + std::max(1, t->interval());
                ilk->sira = ++sayac_;
            }
            // The timer's own event: a single-shot timer stops itself, then times out.
            QTimerEvent e(t->timerId());
            isliyor_ = true;
            QCoreApplication::sendEvent(t, &e);
            sonra_();
            isliyor_ = false;
            // A handler takes its time: what it started runs a moment after it, never in
            // the same instant as the timer that fired.
            ilerle(kIslemMs);
        }
    }

    // The event loop is blocked for `ms` (a long save, a slow sound server): time passes and
    // no timer fires; the ones that came due fire when it is free again.
    void durakla(qint64 ms) { ilerle(ms); }

    qint64 mono() const { return mono_; }

    static constexpr qint64 kIslemMs = 1;

private:
    struct Kayit {
        QTimer* t = nullptr;
        QPropertyNotifier not_;
        qint64 sonraki = -1; // simulated monotonic ms of the next firing, -1 when off
        quint64 sira = 0;
    };

    void kur(Kayit& k)
    {
        if (k.t->isActive()) {
            k.sonraki = mono_ + (isliyor_ ? kIslemMs : 0) + std::max(0, k.t->interval());
            k.sira = ++sayac_;
        } else {
            k.sonraki = -1;
        }
    }

    void ilerle(qint64 ms)
    {
        mono_ += ms;
        clock_.advanceMs(ms);
    }

    FakeClock& clock_;
    std::function<void()> sonra_;
    std::vector<std::unique_ptr<Kayit>> kayitlar_;
    qint64 mono_ = 0;
    quint64 sayac_ = 0;
    bool isliyor_ = false;
};

} // namespace dorvale::test
