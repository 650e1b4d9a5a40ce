#include "resimlihazirlik.hpp"

#include "gstisinma.hpp"
#include "gstoynatici.hpp"

#include <utility>

namespace dorvale {

namespace {

// A sound prepared and not played within this long is let go.
constexpr int kSureMs = 60000;

} // namespace

ResimliHazirlik::ResimliHazirlik(OynaticiYap yap, QObject* parent)
    : QObject(parent)
    , yap_(std::move(yap))
{
    sure_.setSingleShot(true);
    connect(&sure_, &QTimer::timeout, this, &ResimliHazirlik::birak);
}

ResimliHazirlik::~ResimliHazirlik()
{
    birak();
}

void ResimliHazirlik::hazirla(const QString& yol, quint64 kusak)
{
    // Prepared already (or waiting for GStreamer to build it): kept, a minute longer.
    if (yol_ != yol || hatali_ || (!oynatici_ && gstHazir())) {
        birak();
        yol_ = yol;
        kusak_ = kusak;
        kur();
    }
    sure_.start(kSureMs);
}

void ResimliHazirlik::kur()
{
    if (!gstHazir()) {
        // Built once GStreamer is up, rather than the window waiting for its start here.
        connect(&GstIsinma::ornek(), &GstIsinma::hazirOldu, this, &ResimliHazirlik::kur, Qt::UniqueConnection);
        return;
    }
    if (oynatici_ || yol_.isEmpty())
        return;
    hatali_ = false;
    akisAcik_ = false;
    GstOynatici* const p = yap_(yol_);
    oynatici_ = p;
    connect(p, &GstOynatici::hataVerdi, this, [this, p] {
        if (p == oynatici_)
            hatali_ = true;
    });
    connect(p, &GstOynatici::basaGeldi, this, [this, p] {
        if (p == oynatici_)
            akisAcik_ = true;
    });
    p->basaHazirla();
}

bool ResimliHazirlik::hazir(const QString& yol) const
{
    return oynatici_ && !hatali_ && yol_ == yol;
}

GstOynatici* ResimliHazirlik::devret(const QString& yol, quint64& kusak)
{
    if (!hazir(yol))
        return nullptr;
    GstOynatici* const p = std::exchange(oynatici_, nullptr);
    disconnect(p, nullptr, this, nullptr);
    yol_.clear();
    sure_.stop();
    kusak = kusak_;
    // Still running silently (the bell came before it settled): it starts from its head.
    p->basaDon();
    return p;
}

void ResimliHazirlik::birak()
{
    sure_.stop();
    yol_.clear();
    if (GstOynatici* const p = std::exchange(oynatici_, nullptr)) {
        disconnect(p, nullptr, this, nullptr);
        p->birak();
    }
}

} // namespace dorvale
