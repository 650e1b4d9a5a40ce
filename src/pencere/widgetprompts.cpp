#include "widgetprompts.hpp"

#include "frmmsg.hpp"
#include "tusbekcisi.hpp"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// A box without a title of its own carries the application's title.
QString baslikVeya(const QString& baslik)
{
    return baslik.isEmpty() ? QCoreApplication::applicationName() : baslik;
}

// The text of a box as it fits the screen: a run without a blank longer than a line (a
// file's path, an address) keeps its start and end around "…", and the lines beyond what
// the screen holds (a line of about 80 characters, wrapped lines counted) are left out.
// `kisaldi` tells whether anything was left out; the caller puts the whole text in the details.
QString ekranaSigan(const QString& metin, int enCokSatir, bool* kisaldi)
{
    constexpr int kSatirUzunlugu = 80;
    constexpr int kUc = 36;
    static const QRegularExpression uzunParca(u"\\S{%1,}"_s.arg(kSatirUzunlugu + 1));
    QString sonuc = metin;
    *kisaldi = false;
    for (auto m = uzunParca.match(sonuc); m.hasMatch(); m = uzunParca.match(sonuc, m.capturedStart() + 2 * kUc + 1)) {
        const QString parca = m.captured();
        sonuc.replace(m.capturedStart(), parca.size(), parca.left(kUc) + u"…"_s + parca.right(kUc));
        *kisaldi = true;
    }
    QStringList satirlar = sonuc.split(u'\n');
    int kullanilan = 0;
    for (int i = 0; i < satirlar.size(); ++i) {
        kullanilan += qMax<qsizetype>(1, (satirlar[i].size() + kSatirUzunlugu - 1) / kSatirUzunlugu);
        if (kullanilan > enCokSatir) {
            satirlar = satirlar.mid(0, qMax(1, i));
            satirlar.last() += u" …"_s;
            *kisaldi = true;
            break;
        }
    }
    return satirlar.join(u'\n');
}
} // namespace

WidgetPrompts::WidgetPrompts(const Clock& saat, QWidget* sahip)
    : saat_(saat)
    , sahip_(sahip)
{
    // From the start: a key held when a box opens is known by its press before it.
    TusBekcisi::kur();
}

WidgetPrompts::~WidgetPrompts()
{
    // Gone already when the owner window was deleted first (its child).
    delete kutu_.data();
}

void WidgetPrompts::setSahip(QWidget* sahip)
{
    sahip_ = sahip;
    delete kutu_.data();
}

FrmMsg& WidgetPrompts::msgKutusu()
{
    if (!kutu_)
        kutu_ = new FrmMsg(saat_, sahip_.data());
    return *kutu_;
}

void WidgetPrompts::mesajKutusuKapat()
{
    if (kutu_)
        kutu_->kapat();
}

Prompts::Answer WidgetPrompts::message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    return messageAyrintili(text, {}, icon, buttons, title);
}

Prompts::Answer WidgetPrompts::messageAyrintili(
    const QString& text, const QString& details, Icon icon, Buttons buttons, const QString& title)
{
    QMessageBox kutu(sahip_.data());
    TusBekcisi::koru(&kutu);
    // Every box fits the screen: what is left out of its text stands whole in the details.
    const QString tamMetin = QString(text).replace(u"\r\n"_s, u"\n"_s);
    const QScreen* ekran = sahip_ ? sahip_->screen() : QGuiApplication::primaryScreen();
    const int yukseklik = ekran ? ekran->availableGeometry().height() : 600;
    bool kisaldi = false;
    const QString gorunen
        = ekranaSigan(tamMetin, qMax(3, (yukseklik - 220) / kutu.fontMetrics().lineSpacing()), &kisaldi);
    const QString ayrinti
        = kisaldi ? tamMetin + (details.trimmed().isEmpty() ? QString() : u"\n\n"_s + details) : details;
    if (!ayrinti.trimmed().isEmpty())
        kutu.setDetailedText(ayrinti);
    kutu.setWindowTitle(baslikVeya(title));
    kutu.setText(gorunen);
    switch (icon) {
    case Icon::Information:
        kutu.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        kutu.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        kutu.setIcon(QMessageBox::Question);
        break;
    case Icon::Critical:
        kutu.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        kutu.setIcon(QMessageBox::NoIcon);
        break;
    }
    QList<std::pair<QAbstractButton*, Answer>> dugmeler;
    auto ekle = [&](const QString& yazi, QMessageBox::ButtonRole rol, Answer cevap) {
        dugmeler.append({ kutu.addButton(yazi, rol), cevap });
    };
    switch (buttons) {
    case Buttons::Ok:
        ekle(u"Tamam"_s, QMessageBox::AcceptRole, Ok);
        break;
    case Buttons::OkCancel:
        ekle(u"Tamam"_s, QMessageBox::AcceptRole, Ok);
        ekle(u"İptal"_s, QMessageBox::RejectRole, Cancel);
        break;
    case Buttons::YesNo:
        ekle(u"&Evet"_s, QMessageBox::YesRole, Yes);
        ekle(u"&Hayır"_s, QMessageBox::NoRole, No);
        break;
    case Buttons::YesNoCancel:
        ekle(u"&Evet"_s, QMessageBox::YesRole, Yes);
        ekle(u"&Hayır"_s, QMessageBox::NoRole, No);
        ekle(u"İptal"_s, QMessageBox::RejectRole, Cancel);
        break;
    }
    if (!dugmeler.isEmpty())
        kutu.setDefaultButton(static_cast<QPushButton*>(dugmeler.first().first));
    kutu.exec();
    for (const auto& [dugme, cevap] : dugmeler) {
        if (kutu.clickedButton() == dugme)
            return cevap;
    }
    return Closed;
}

int WidgetPrompts::ownMessage(const QString& text, const QString& iconCode, const QString& title, int buttonMask)
{
    return msgKutusu().goster(text, iconCode, title, buttonMask);
}

std::optional<QString> WidgetPrompts::input(const QString& prompt, const QString& title, const QString& initial)
{
    QInputDialog kutu(sahip_.data());
    TusBekcisi::koru(&kutu);
    kutu.setWindowTitle(baslikVeya(title));
    kutu.setLabelText(prompt);
    kutu.setTextValue(initial);
    kutu.setOkButtonText(u"Tamam"_s);
    kutu.setCancelButtonText(u"İptal"_s);
    if (kutu.exec() != QDialog::Accepted)
        return std::nullopt;
    return kutu.textValue();
}

QString WidgetPrompts::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(sahip_.data(), title, folder, filter);
}

QStringList WidgetPrompts::openFiles(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(sahip_.data(), title, folder, filter);
}

QString WidgetPrompts::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(sahip_.data(), title, folder, filter);
}

} // namespace dorvale
