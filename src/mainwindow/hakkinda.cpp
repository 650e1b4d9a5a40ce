/*
 * Shows the about box: painted banner, link to the web site, version, and buttons for the release
 * notes and the manual update check. The constructor places everything at fixed positions and
 * creates the update checker as a child, so the checker lives exactly as long as the dialog. The
 * update button is disabled while a check runs and is enabled again by the checker's callback. Two
 * more handlers belong to hidden buttons: one puts the previous program file back, the other looks
 * up and starts the system information tool.
 */
#include "hakkinda.hpp"

#include "adresler.hpp"
#include "baglam.hpp"
#include "frmnews.hpp"
#include "guncelleme.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "simgeler.hpp"
#include "surum.hpp"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// Integer division, remainder dropped: the 5985 x 4425 design gives a dialog of 460 x 340 pixels.
int px(int twips)
{
    return twips / 13;
}

// The address without its scheme, as the link shows it.
QString hostKismi(const QString& adres)
{
    const QUrl u(adres);
    return u.host().isEmpty() ? adres : u.host();
}

// A label that reacts to a click. It has no Q_OBJECT and so no signal of its own; the owner sets a
// std::function instead, and an unset one is simply skipped.
class Baglanti : public QLabel {
public:
    std::function<void()> tiklandi;
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (tiklandi)
            tiklandi();
    }
};
} // namespace

// The context, prompts and shell are stored as references and must outlive the dialog. The exit
// callback is moved into the update checker, which is the one to call it.
Hakkinda::Hakkinda(const Baglam& baglam, Prompts& prompts, Shell& shell, std::function<void()> cikis, QWidget* parent,
    int zamanAsimiMs)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , baglam_(baglam)
    , prompts_(prompts)
    , shell_(shell)
    , kontrol_(new GuncellemeKontrolu(baglam, prompts, shell, zamanAsimiMs, std::move(cikis), this))
{
    setObjectName(u"hakkinda"_s);
    setWindowTitle(u"Vantoro Dorvale"_s);
    setWindowIcon(programSimgesi());
    setModal(true);
    setFixedSize(px(5985), px(4425));

    QFont kalin = font();
    kalin.setBold(true);

    auto* link = new Baglanti(hostKismi(webAdresi(baglam.ayar)), this);
    link->setObjectName(u"Label2"_s);
    QFont lf = kalin;
    lf.setPointSize(12);
    lf.setUnderline(true);
    link->setFont(lf);
    link->setStyleSheet(u"color: #ffe680;"_s);
    link->setCursor(Qt::PointingHandCursor);
    // The label takes its final width first, because the move aligns its right edge. In the
    // 460-pixel dialog a link 150 wide goes to x = 460 - 150 - 15 = 295.
    link->adjustSize();
    link->move(width() - link->width() - px(200), px(2200));
    link->tiklandi = [this] { Label2_Click(); };
    label2_ = link;

    auto* btnNews = new QPushButton(u"Versiyon Yenilikleri"_s, this);
    btnNews->setObjectName(u"btnNews"_s);
    btnNews->setAutoDefault(false);
    btnNews->setGeometry(px(3900), px(2700), px(1995), px(330));
    connect(btnNews, &QPushButton::clicked, this, &Hakkinda::btnNews_Click);

    lblversion_ = new QLabel(surumMetni(), this);
    lblversion_->setObjectName(u"lblversion"_s);
    lblversion_->setFont(kalin);
    lblversion_->setGeometry(px(120), px(3150), px(3015), px(300));

    btnUpdate_ = new QPushButton(u"Şimdi Güncelle"_s, this);
    btnUpdate_->setObjectName(u"btnUpdate"_s);
    btnUpdate_->setFont(kalin);
    btnUpdate_->setAutoDefault(false);
    btnUpdate_->setGeometry(px(1920), px(3500), px(2055), px(735));
    connect(btnUpdate_, &QPushButton::clicked, this, &Hakkinda::btnUpdate_Click);

    auto* command1 = new QPushButton(u"Kapat [ESC]"_s, this);
    command1->setObjectName(u"Command1"_s);
    command1->setFont(kalin);
    // Enter closes the box. The other buttons have auto-default off, so giving one of them the
    // focus does not take this role away.
    command1->setDefault(true);
    command1->setGeometry(px(4080), px(3500), px(1815), px(735));
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    // Hidden in the design and never shown.
    auto* cmdGeri = new QPushButton(u"Önceki Sürüme Geri Dön"_s, this);
    cmdGeri->setObjectName(u"cmdGeri"_s);
    cmdGeri->setFont(kalin);
    cmdGeri->setAutoDefault(false);
    cmdGeri->setGeometry(px(120), px(3480), px(2415), px(375));
    cmdGeri->setVisible(false);
    connect(cmdGeri, &QPushButton::clicked, this, &Hakkinda::cmdGeri_Click);
    auto* command2 = new QPushButton(u"Sistem Bilgisi..."_s, this);
    command2->setObjectName(u"Command2"_s);
    command2->setFont(kalin);
    command2->setAutoDefault(false);
    command2->setGeometry(px(2400), px(4200), px(1575), px(375));
    command2->setVisible(false);
    connect(command2, &QPushButton::clicked, this, &Hakkinda::Command2_Click);
}

Hakkinda::~Hakkinda() = default;

// Paints the banner over the top 199 pixels only; the area below keeps the normal dialog
// background. Child widgets such as the link are drawn on top of it.
void Hakkinda::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRect resim(0, 0, width(), px(2595));
    QLinearGradient zemin(0, 0, width(), resim.height());
    zemin.setColorAt(0, QColor(24, 62, 128));
    zemin.setColorAt(1, QColor(10, 30, 70));
    g.fillRect(resim, zemin);
    // The bell is 100 pixels high and the two text lines share that height: the name is aligned to
    // the bottom of the upper half and the subtitle to the top of the lower half, so they meet at
    // y = 23 + 50 = 73.
    const int b = px(1300);
    g.drawPixmap(px(240), px(300), zilResmi(b));
    QFont f = font();
    f.setPointSize(18);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(
        QRect(px(240) + b + px(200), px(300), width(), b / 2), Qt::AlignLeft | Qt::AlignBottom, u"Vantoro Dorvale"_s);
    f.setPointSize(10);
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(220, 230, 255));
    g.drawText(QRect(px(240) + b + px(200), px(300) + b / 2, width(), b / 2), Qt::AlignLeft | Qt::AlignTop,
        u"Okul Zili Otomasyonu"_s);
    // Line1: the separator
    g.setPen(QPen(palette().color(QPalette::Mid), 2));
    g.drawLine(0, px(3120), width(), px(3120));
}

void Hakkinda::Label2_Click()
{
    shell_.open(webAdresi(baglam_.ayar));
}

// exec() returns only when the notes are closed, so the dialog can live on the stack; it is built
// anew from the current settings at each click.
void Hakkinda::btnNews_Click()
{
    FrmNews haber(baglam_.ayar, this);
    haber.exec();
}

// A check that is already running is not started twice. When the user accepts an update the
// callback is not run and the button stays disabled, as the program is about to end.
void Hakkinda::btnUpdate_Click()
{
    if (kontrol_->calisiyor())
        return;
    // The check runs in the background; the button waits for its answer.
    btnUpdate_->setEnabled(false);
    kontrol_->elleKontrol([this] { btnUpdate_->setEnabled(true); });
}

void Hakkinda::cmdGeri_Click()
{
    // The previous version takes the program file's place the way an update does: written
    // beside it, then renamed over it, so the running program keeps its own file. Every
    // failure leaves both files as they were and is not reported.
    const QString klasor = programKlasoru();
    QFile eski(klasor + u"/Dorvale_eski"_s);
    if (!eski.open(QIODevice::ReadOnly))
        return;
    // readAll() returns whatever it got before a failure, so the error state is checked
    // separately; otherwise a partly read file could replace the program.
    const QByteArray veri = eski.readAll();
    if (eski.error() != QFileDevice::NoError)
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Returning
    // earlier, for instance after a short write, discards the temporary file and leaves the
    // program file as it was.
    QSaveFile hedef(klasor + u"/Dorvale"_s);
    if (!hedef.open(QIODevice::WriteOnly) || hedef.write(veri) != veri.size())
        return;
    // Gives the new program file the permissions of Dorvale_eski, so it can be executed if that
    // one could. This is done only after a successful commit, as before it the name still belongs
    // to the old file.
    if (hedef.commit())
        QFile::setPermissions(hedef.fileName(), eski.permissions());
}

void Hakkinda::Command2_Click()
{
    StartSysInfo();
}

// Tells a missing value (false, KeyVal emptied) from one that exists (true). True does not promise
// text: KeyVal may still be empty, so callers have to check it.
bool Hakkinda::GetKeyValue(RegKok KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    if (!regVarMi(KeyRoot, KeyName, SubKeyRef)) {
        KeyVal.clear();
        return false;
    }
    // A number value reads as empty text: no usable path.
    KeyVal = regOku(KeyRoot, KeyName, SubKeyRef);
    return true;
}

// Tries the tool's full path first and looks for its folder only when that value is missing; a
// value that exists but is empty goes straight to the message. The path built from the folder
// counts only if the file is there. The message also appears when the start itself fails.
void Hakkinda::StartSysInfo()
{
    QString yol;
    bool bulundu = GetKeyValue(RegKok::LocalMachine, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, yol);
    if (!bulundu) {
        QString klasor;
        if (GetKeyValue(RegKok::LocalMachine, u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s, klasor)
            && QFileInfo(klasor + u"/MSINFO32.EXE"_s).isFile()) {
            yol = klasor + u"/MSINFO32.EXE"_s;
            bulundu = true;
        }
    }
    if (bulundu && !yol.isEmpty() && shell_.startDetached(yol))
        return;
    prompts_.message(
        u"System Information Is Unavailable At This Time"_s, Prompts::Icon::None, Prompts::Buttons::Ok, {});
}

QString Hakkinda::surumYazisi() const
{
    return lblversion_->text();
}

QString Hakkinda::baglantiYazisi() const
{
    return label2_->text();
}

} // namespace dorvale
