#include "frmmsg.hpp"

#include "clock.hpp"
#include "prompts.hpp"
#include "simgeler.hpp"
#include "tusbekcisi.hpp"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// Places of the design, in twips, turned into pixels.
int px(int twips)
{
    return twips / 12;
}

const int kButonY = 2040;
const int kEvetX = 1920, kHayirX = 3120, kTamamX = 4320, kIptalX = 5520;
} // namespace

FrmMsg::FrmMsg(const Clock& saat, QWidget* parent)
    : QDialog(parent)
    , saat_(saat)
{
    setObjectName(u"frmMsg"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(px(6795), px(2940));

    auto resim = [this](const QString& ad, const QString& kod) {
        auto* l = new QLabel(this);
        l->setObjectName(ad);
        l->setGeometry(px(120), px(120), px(1700), px(1700));
        l->setPixmap(mesajSimgesi(kod, px(1500)));
        l->setAlignment(Qt::AlignCenter);
        l->hide();
        return l;
    };
    imgQuestion_ = resim(u"imgQuestion"_s, u"soru"_s);
    imgEx_ = resim(u"imgEx"_s, u"ex"_s);
    imgError_ = resim(u"imgError"_s, u"hata"_s);
    imgInfo_ = resim(u"imgInfo"_s, u"info"_s);

    lblMsg_ = new QLabel(this);
    lblMsg_->setObjectName(u"lblMsg"_s);
    lblMsg_->setGeometry(px(2280), px(240), px(4215), px(1575));
    lblMsg_->setWordWrap(true);
    lblMsg_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto buton = [this](const QString& ad, const QString& yazi, int bit) {
        auto* b = new QPushButton(yazi, this);
        b->setObjectName(ad);
        b->setAutoDefault(false);
        // The letter answers through the box's own key handling (a plain key only); the
        // button's Alt shortcut would take a held key's repeat too.
        b->setShortcut(QKeySequence());
        connect(b, &QPushButton::clicked, this, [this, bit] { tikla(bit); });
        return b;
    };
    btnYes_ = buton(u"btnYes"_s, u"&Evet"_s, 8);
    btnHayir_ = buton(u"btnHayir"_s, u"&Hayır"_s, 4);
    btnTamam_ = buton(u"btnTamam"_s, u"&Tamam"_s, 2);
    btnCancel_ = buton(u"btnCancel"_s, u"İ&ptal"_s, 1);

    lblSure_ = new QLabel(this);
    lblSure_->setObjectName(u"lblSure"_s);
    lblSure_->setGeometry(px(120), px(2520), px(6375), px(255));

    TusBekcisi::koru(this);

    timer1_ = new QTimer(this);
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &FrmMsg::Timer1_Timer);

    tasarimaDon();
}

void FrmMsg::tasarimaDon()
{
    setWindowTitle(u"Vantoro Dorvale"_s);
    const QSize boyut(px(1095), px(375));
    btnYes_->setGeometry(QRect(QPoint(px(kEvetX), px(kButonY)), boyut));
    btnHayir_->setGeometry(QRect(QPoint(px(kHayirX), px(kButonY)), boyut));
    btnTamam_->setGeometry(QRect(QPoint(px(kTamamX), px(kButonY)), boyut));
    btnCancel_->setGeometry(QRect(QPoint(px(kIptalX), px(kButonY)), boyut));
}

void FrmMsg::Form_Load()
{
    if (sure == 0)
        sure = 15;
    acilisZamani_ = saat_.now();
    lblSure_->clear();
    timer1_->start();
    msgfrmOpen = true;
}

QString FrmMsg::ikiliYap(int onluk, int& bitSayisi)
{
    while ((1LL << bitSayisi) - 1 < onluk)
        bitSayisi += 8;
    QString s;
    for (int i = bitSayisi - 1; i >= 0; --i)
        s.append((onluk >> i) & 1 ? u'1' : u'0');
    return s;
}

void FrmMsg::Msgvantoro(const QString& msj, const QString& icon, const QString& baslik, int buton)
{
    if (!msgfrmOpen)
        Form_Load();
    tasarimaDon();
    // Every preparation starts without an answer: a box closed by its close button or by
    // another part of the program never hands back the answer of an earlier question, nor
    // the self-close's 0, which a question may take for consent.
    donenMsg = Prompts::OwnClosed;

    imgError_->setVisible(icon == u"hata"_s);
    imgEx_->setVisible(icon == u"ex"_s);
    imgQuestion_->setVisible(icon == u"soru"_s);
    imgInfo_->setVisible(icon == u"info"_s);

    int bit = 4;
    const QString d = ikiliYap(qMax(0, buton), bit);
    btnCancel_->setVisible(d.at(3) == u'1');
    btnTamam_->setVisible(d.at(2) == u'1');
    btnHayir_->setVisible(d.at(1) == u'1');
    btnYes_->setVisible(d.at(0) == u'1');

    lblMsg_->setText(msj);
    butonAyarla(buton);
    if (!baslik.isEmpty())
        setWindowTitle(baslik);
}

int FrmMsg::goster(const QString& msj, const QString& icon, const QString& baslik, int buton)
{
    // There is one box: a question asked while another one stands open (from a timer that
    // runs on under the modal box) waits for it, never takes over its text or its answer.
    while (isVisible()) {
        const quint64 no = kapatmaNo_;
        bool kapandi = false;
        QEventLoop bekle;
        connect(this, &QDialog::finished, &bekle, [&kapandi, &bekle] {
            kapandi = true;
            bekle.quit();
        });
        bekle.exec();
        if (!kapandi || kapatmaNo_ != no)
            return Prompts::OwnClosed; // the program closed the box, or it ends
    }
    Msgvantoro(msj, icon, baslik, buton);
    // Each question keeps the answer its own showing ended with: a question that waited
    // above this one may show the box again before this call returns.
    int cevap = Prompts::OwnClosed;
    bool bitti = false;
    QEventLoop dongu;
    connect(this, &QDialog::finished, &dongu, [&cevap, &bitti, &dongu](int r) {
        if (bitti)
            return;
        bitti = true;
        cevap = r;
        dongu.quit();
    });
    show();
    dongu.exec();
    if (!bitti) {
        // The program ends under the open question: it goes without an answer.
        timer1_->stop();
        msgfrmOpen = false;
        hide();
    }
    return cevap;
}

void FrmMsg::butonAyarla(int buton)
{
    switch (buton) {
    case 2:
        btnTamam_->move(px(kIptalX), btnTamam_->y());
        break;
    case 12:
        btnYes_->move(px(kTamamX), btnYes_->y());
        btnHayir_->move(px(kIptalX), btnHayir_->y());
        break;
    case 13:
        btnYes_->move(px(kHayirX), btnYes_->y());
        btnHayir_->move(px(kTamamX), btnHayir_->y());
        break;
    default:
        break;
    }
}

void FrmMsg::Timer1_Timer()
{
    if (!msgfrmOpen)
        return;
    const qint64 gecen = acilisZamani_.secsTo(saat_.now());
    const qint64 kalan = sure - gecen;
    lblSure_->setText(
        u"Bu mesaj "_s + (kalan >= 0 ? u" "_s : QString()) + QString::number(kalan) + u" saniye sonra kapanacak"_s);
    if (kalan <= 0)
        done(0);
}

void FrmMsg::kapat()
{
    if (!msgfrmOpen && !isVisible())
        return;
    ++kapatmaNo_;
    done(Prompts::OwnClosed);
    // A box prepared but never shown is unloaded as well.
    timer1_->stop();
    msgfrmOpen = false;
}

void FrmMsg::tikla(int bit)
{
    done(bit);
}

void FrmMsg::done(int r)
{
    timer1_->stop();
    msgfrmOpen = false;
    donenMsg = r;
    QDialog::done(r);
}

void FrmMsg::reject()
{
    // The window's close button and Alt+F4: no answer (never the self-close's 0).
    done(Prompts::OwnClosed);
}

void FrmMsg::closeEvent(QCloseEvent* e)
{
    timer1_->stop();
    msgfrmOpen = false;
    QDialog::closeEvent(e);
}

void FrmMsg::showEvent(QShowEvent* e)
{
    basilan_ = 0;
    QDialog::showEvent(e);
}

QPushButton* FrmMsg::harfDugmesi(int tus) const
{
    switch (tus) {
    case Qt::Key_E:
        return btnYes_;
    case Qt::Key_H:
        return btnHayir_;
    case Qt::Key_T:
        return btnTamam_;
    case Qt::Key_P:
        return btnCancel_;
    default:
        return nullptr;
    }
}

void FrmMsg::keyReleaseEvent(QKeyEvent* e)
{
    // A letter answers when it is let go: the key guard lets only keys pressed while the
    // box stands reach it, so a key held from before (the E of Ctrl+E) never answers.
    QPushButton* b = harfDugmesi(e->key());
    if (b && !e->isAutoRepeat() && e->key() == basilan_) {
        basilan_ = 0;
        if (b->isVisibleTo(this))
            b->click();
        e->accept();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

void FrmMsg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return; // the box has no cancel key of its own
    }
    if (QPushButton* b = harfDugmesi(e->key())) {
        const bool duz = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!e->isAutoRepeat())
            basilan_ = duz && b->isVisibleTo(this) ? e->key() : 0;
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString FrmMsg::gorunenSimge() const
{
    if (imgError_->isVisibleTo(this))
        return u"hata"_s;
    if (imgEx_->isVisibleTo(this))
        return u"ex"_s;
    if (imgQuestion_->isVisibleTo(this))
        return u"soru"_s;
    if (imgInfo_->isVisibleTo(this))
        return u"info"_s;
    return {};
}

} // namespace dorvale
