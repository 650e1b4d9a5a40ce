#include "tekkopya.hpp"

#include "frmmain.hpp"
#include "instanceguard.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "simgeler.hpp"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dorvale {

TekKopya::TekKopya(Parcalar p, QObject* parent)
    : QObject(parent)
    , p_(std::move(p))
{ }

bool TekKopya::baslat()
{
    const InstanceGuard::Durum d = p_.guard.durum();
    if (d == InstanceGuard::Durum::BaskaKullanici) {
        // The start's own checks (the small-screen notice among them) come now, so that the
        // take-over later only loads.
        if (!p_.pencere.Form_Initialize(p_.ekran, true))
            return false;
        bekle();
        return true;
    }
    if (!p_.pencere.Form_Initialize(p_.ekran, d == InstanceGuard::Durum::Ilk, p_.digerineGoster))
        return false;
    yukle(false);
    return true;
}

QString TekKopya::beklemeMetni() const
{
    const QString kim = p_.guard.ayniKullanicininKopyasi()
        ? u"Program bu bilgisayarda bu kullanıcının başka bir oturumunda ("_s + p_.guard.baskaKullanici()
            + u") zaten çalışıyor."_s
        : u"Program bu bilgisayarda başka bir kullanıcı ("_s + p_.guard.baskaKullanici() + u") için zaten çalışıyor."_s;
    return kim + satirSonu()
        + u"Zilleri o kullanıcının programı çalar. Bu kopya bildirim alanında bekler ve o program "_s
        + u"kapanınca ya da durup yanıt vermez olunca zilleri kendisi çalmaya başlar."_s;
}

// What the window of a copy that stepped back says: which copy rings.
QString TekKopya::geriCekilmeMetni() const
{
    const QString kim = p_.guard.ayniKullanicininKopyasi()
        ? u"bu kullanıcının başka bir oturumundaki program ("_s + p_.guard.baskaKullanici() + u")"_s
        : u"başka bir kullanıcının ("_s + p_.guard.baskaKullanici() + u") programı"_s;
    return u"Zilleri şu an "_s + kim + u" çalıyor; bu kopya zil çalmıyor. O program kapanınca ya da durup "_s
        + u"yanıt vermez olunca zilleri yeniden bu kopya çalar."_s;
}

// What the take-over says: whose copy of the program ended or stopped answering.
QString TekKopya::devirNotu() const
{
    const bool ayni = p_.guard.ayniKullanicininKopyasi();
    const QString kim = ayni ? u"bu kullanıcının başka bir oturumundaki program"_s
                             : u"diğer kullanıcının ("_s + p_.guard.baskaKullanici() + u") programı"_s;
    if (p_.guard.devirNedeni() == InstanceGuard::Devir::Yanitsiz)
        return u"Zilleri çalan "_s + kim + u" yaşam belirtisi göstermiyor (durdurulmuş ya da takılmış olabilir). "_s
            + u"Zilleri artık bu kopya çalıyor."_s;
    return ayni
        ? u"Zilleri çalan, bu kullanıcının başka bir oturumundaki program kapandı. Zilleri artık bu kopya çalıyor."_s
        : u"Zilleri çalan "_s + kim + u" kapandı. Zilleri artık bu kopya çalıyor."_s;
}

void TekKopya::ipucuYenile()
{
    if (tepsi_)
        tepsi_->setToolTip(u"Vantoro Dorvale (bekliyor)"_s + satirSonu() + beklemeMetni());
    if (geriCekildi_)
        p_.pencere.baskaKopyaCaliyor(geriCekilmeMetni());
}

void TekKopya::bekle()
{
    bekliyor_ = true;
    connect(&p_.guard, &InstanceGuard::devralindi, this, &TekKopya::devral);
    connect(&p_.guard, &InstanceGuard::gosterIstendi, this, &TekKopya::beklemeyiSoyle);
    connect(&p_.guard, &InstanceGuard::sahipDegisti, this, &TekKopya::ipucuYenile);
    if (p_.tepsi) {
        tepsi_ = new QSystemTrayIcon(programSimgesi(), this);
        tepsi_->setToolTip(u"Vantoro Dorvale (bekliyor)"_s + satirSonu() + beklemeMetni());
        auto* menu = new QMenu;
        connect(tepsi_, &QObject::destroyed, menu, &QObject::deleteLater);
        menu->addAction(u"Bilgi"_s, this, &TekKopya::beklemeyiSoyle);
        menu->addAction(u"Çıkış"_s, qApp, [] { QCoreApplication::exit(0); });
        tepsi_->setContextMenu(menu);
        connect(tepsi_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason neden) {
            if (neden == QSystemTrayIcon::DoubleClick)
                beklemeyiSoyle();
        });
        tepsi_->show();
    }
    // Said from the event loop: the lock is tried meanwhile, also while the box stands.
    QTimer::singleShot(0, this, &TekKopya::beklemeyiSoyle);
}

void TekKopya::beklemeyiSoyle()
{
    if (!bekliyor_ || beklemeKutusuAcik_)
        return;
    beklemeKutusuAcik_ = true;
    // The program's own box, which closes itself: nobody may be there to answer it.
    p_.prompts.ownMessage(beklemeMetni(), u"info"_s, u"Vantoro Dorvale"_s, 2);
    beklemeKutusuAcik_ = false;
}

void TekKopya::devral()
{
    if (!bekliyor_)
        return;
    bekliyor_ = false;
    disconnect(&p_.guard, &InstanceGuard::gosterIstendi, this, &TekKopya::beklemeyiSoyle);
    disconnect(&p_.guard, &InstanceGuard::sahipDegisti, this, &TekKopya::ipucuYenile);
    delete tepsi_;
    tepsi_ = nullptr;
    // The notice of waiting is no longer true.
    if (beklemeKutusuAcik_ && p_.mesajKutusuKapat)
        p_.mesajKutusuKapat();
    // It was waiting in the notification area: it rings from there.
    p_.pencere.tepsideBasla();
    yukle(true);
}

void TekKopya::yukle(bool devralindi)
{
    connect(&p_.guard, &InstanceGuard::gosterIstendi, &p_.pencere, &FrmMain::digerKopyaGosterIstedi);
    // From now on another copy of the program may take the locks this copy rings without.
    connect(&p_.guard, &InstanceGuard::geriCekildi, this, &TekKopya::geriCekil);
    // Said once today's bells are up (the bell tick runs while a box stands).
    QStringList notlar;
    if (devralindi)
        notlar << devirNotu();
    if (!p_.guard.yabanciKilit().isEmpty())
        notlar << u"Program klasörünün kilidini tutan işlem zillerin çalmasını engellemez: "_s + p_.guard.yabanciKilit()
                + u"."_s + satirSonu() + u"Zilleri bu kopya çalıyor."_s;
    if (!p_.guard.kullaniciKilidiSorunu().isEmpty())
        notlar << p_.guard.kullaniciKilidiSorunu();
    if (!notlar.isEmpty()) {
        connect(
            &p_.pencere, &FrmMain::baslangicBitti, this,
            [this, notlar] {
                QTimer::singleShot(0, this, [this, notlar] {
                    for (const QString& n : notlar) {
                        if (geriCekildi_)
                            return; // another copy rings by now: what they said is no longer so
                        notuSoyle(n);
                    }
                });
            },
            Qt::SingleShotConnection);
    }
    QTimer::singleShot(0, &p_.pencere, &FrmMain::Form_Load);
}

// Notes of who rings go in the program's own box, which closes itself (nobody may be there to
// answer) and is closed when what it says is no longer so.
void TekKopya::notuSoyle(const QString& not_)
{
    p_.prompts.ownMessage(not_, u"info"_s, u"Vantoro Dorvale"_s, 2);
}

void TekKopya::geriCekil()
{
    if (geriCekildi_)
        return;
    geriCekildi_ = true;
    // A box that says this copy rings is no longer true.
    if (p_.mesajKutusuKapat)
        p_.mesajKutusuKapat();
    connect(&p_.guard, &InstanceGuard::devralindi, this, &TekKopya::tekrarCal, Qt::UniqueConnection);
    connect(&p_.guard, &InstanceGuard::sahipDegisti, this, &TekKopya::ipucuYenile, Qt::UniqueConnection);
    ipucuYenile();
}

void TekKopya::tekrarCal()
{
    if (!geriCekildi_)
        return;
    geriCekildi_ = false;
    disconnect(&p_.guard, &InstanceGuard::sahipDegisti, this, &TekKopya::ipucuYenile);
    p_.pencere.baskaKopyaCaliyor({});
    QTimer::singleShot(0, this, [this] {
        if (!geriCekildi_)
            notuSoyle(devirNotu());
    });
}

} // namespace dorvale
