#include "tekkopya.hpp"

#include "frmmain.hpp"
#include "instanceguard.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "sessunucusu.hpp"
#include "simgeler.hpp"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

// Where the session's news goes while the copy lives.
struct OturumPostasi {
    std::mutex m;
    TekKopya* tek = nullptr;
};

namespace {

const QString kLogind = u"org.freedesktop.login1"_s;
const QString kOturumArayuzu = u"org.freedesktop.login1.Session"_s;
const QString kOzellikler = u"org.freedesktop.DBus.Properties"_s;

} // namespace

// Asks logind, on a thread of its own, whether this process's session is the one in front
// on its seat, and follows its changes. No answer (no system bus, no logind, a process in no
// session) tells nothing: the session then counts as in front.
class OturumSorucusu : public QObject {
    Q_OBJECT
public:
    explicit OturumSorucusu(std::shared_ptr<OturumPostasi> posta)
        : posta_(std::move(posta))
    { }

    void basla()
    {
        bus_ = QDBusConnection::connectToBus(QDBusConnection::SystemBus, u"dorvale-oturum"_s);
        if (!bus_.isConnected())
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(
            kLogind, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"GetSessionByPID"_s);
        m << quint32(::getpid());
        auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> r = *w;
            if (r.isError())
                return;
            yol_ = r.value().path();
            bus_.connect(kLogind, yol_, kOzellikler, u"PropertiesChanged"_s, this,
                SLOT(degisti(QString, QVariantMap, QStringList)));
            sor();
        });
    }
    ~OturumSorucusu() override
    {
        if (bus_.isConnected())
            QDBusConnection::disconnectFromBus(bus_.name());
    }

public slots:
    void degisti(const QString& arayuz, const QVariantMap& degisen, const QStringList& gecersiz)
    {
        if (arayuz != kOturumArayuzu)
            return;
        if (degisen.contains(u"Active"_s))
            bildir(degisen.value(u"Active"_s).toBool());
        else if (gecersiz.contains(u"Active"_s))
            sor();
    }

private:
    void sor()
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kLogind, yol_, kOzellikler, u"Get"_s);
        m << kOturumArayuzu << u"Active"_s;
        auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> r = *w;
            if (!r.isError())
                bildir(r.value().variant().toBool());
        });
    }
    void bildir(bool onde)
    {
        std::lock_guard kilit(posta_->m);
        if (TekKopya* t = posta_->tek)
            QMetaObject::invokeMethod(
                t, [t, onde] { t->oturumOnde(onde); }, Qt::QueuedConnection);
    }

    std::shared_ptr<OturumPostasi> posta_;
    QDBusConnection bus_ { QString() };
    QString yol_;
};

TekKopya::TekKopya(Parcalar p, QObject* parent)
    : QObject(parent)
    , p_(std::move(p))
{
    if (p_.sunucu) {
        // A copy whose sound server went (or never answered) cannot be heard; another copy
        // that can rings meanwhile.
        connect(p_.sunucu, &SesSunucusu::sunucuGitti, this, [this] { sesCikisi(false); });
        connect(p_.sunucu, &SesSunucusu::sunucuGeldi, this, [this] { sesCikisi(true); });
        sesCikisi(p_.sunucu->hazir());
    }
    if (!p_.oturumuSor)
        return;
    auto posta = std::make_shared<OturumPostasi>();
    posta->tek = this;
    oturumPostasi_ = posta;
    oturumIpi_ = new QThread;
    oturumIpi_->setObjectName(u"oturum"_s);
    auto* sorucu = new OturumSorucusu(posta);
    sorucu->moveToThread(oturumIpi_);
    connect(oturumIpi_, &QThread::finished, sorucu, &QObject::deleteLater);
    oturumIpi_->start();
    QMetaObject::invokeMethod(sorucu, &OturumSorucusu::basla);
}

TekKopya::~TekKopya()
{
    if (!oturumIpi_)
        return;
    {
        std::lock_guard kilit(oturumPostasi_->m);
        oturumPostasi_->tek = nullptr;
    }
    oturumIpi_->quit();
    // A system bus that stalls keeps its thread: it goes with the process.
    if (oturumIpi_->wait(1000))
        delete oturumIpi_;
}

void TekKopya::sesCikisi(bool aciliyor)
{
    sesCikisi_ = aciliyor;
    duyulurAyarla();
}

void TekKopya::oturumOnde(bool onde)
{
    oturumOnde_ = onde;
    duyulurAyarla();
}

void TekKopya::duyulurAyarla()
{
    p_.guard.setDuyulur(sesCikisi_ && oturumOnde_);
}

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
    if (p_.guard.devirNedeni() == InstanceGuard::Devir::Sessiz)
        return u"Zilleri çalan "_s + kim + u" duyulmuyor (ses çıkışı açılamıyor ya da oturumu arka planda). "_s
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
    if (devralindi) {
        notlar << devirNotu();
        // Taken over inside a break: its music starts once today's bells are up.
        connect(
            &p_.pencere, &FrmMain::baslangicBitti, this, [this] { p_.pencere.baskaKopyaCaliyor({}); },
            Qt::SingleShotConnection);
    }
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

#include "tekkopya.moc"
