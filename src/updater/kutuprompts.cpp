/*
 * Asks the user through Qt's modal dialogs and turns the results into the answer values of
 * Prompts. Message boxes go through message, which ownMessage also uses after translating its icon
 * codes and bit mask; the input box and the file dialogs stand on their own. A call holds its
 * caller until the box closes, while other events go on being handled. The shared state is the
 * owner window, which may be null.
 */
#include "kutuprompts.hpp"

#include "tusbekcisi.hpp"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

QMessageBox::Icon kutuSimgesi(Prompts::Icon simge)
{
    switch (simge) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

KutuPrompts::KutuPrompts(QWidget* sahip)
    : sahip_(sahip)
{
    // From the start: a key held when a box opens is known by its press before it.
    TusBekcisi::kur();
}

Prompts::Answer KutuPrompts::message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    // An empty title falls back to the application name, so that has to be set before such a box
    // opens.
    QMessageBox kutu(kutuSimgesi(icon), title.isEmpty() ? QCoreApplication::applicationName() : title, text,
        QMessageBox::NoButton, sahip_);
    // A key held when the box opens (a Return that started the update) answers nothing.
    TusBekcisi::koru(&kutu);
    switch (buttons) {
    case Buttons::Ok:
        kutu.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        kutu.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        kutu.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        kutu.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Qt lets Escape stand for the only button, for Cancel or for a lone No, so dismissing a box
    // usually gives that answer; Closed covers whatever else exec returns.
    switch (kutu.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Cancel:
        return Cancel;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Closed;
    }
}

int KutuPrompts::ownMessage(const QString& text, const QString& iconCode, const QString& title, int buttonMask)
{
    // The codes compare exactly, case included; an unknown or empty one gives the Information
    // icon.
    const Icon simge = iconCode == u"hata"_s ? Icon::Critical
        : iconCode == u"ex"_s                ? Icon::Exclamation
        : iconCode == u"soru"_s              ? Icon::Question
                                             : Icon::Information;
    // 12 is 8 + 4, the values returned below for Yes and No. Either bit brings both buttons: mask
    // 4 gives 4 & 12 = 4, while mask 2 gives 0 and a box with Ok alone.
    const bool evetHayir = (buttonMask & 12) != 0;
    const Answer cevap = message(text, simge, evetHayir ? Buttons::YesNo : Buttons::Ok, title);
    switch (cevap) {
    case Yes:
        return 8;
    case No:
        return 4;
    case Ok:
        return 2;
    case Cancel:
        return 1;
    case Closed:
        break;
    }
    return OwnClosed;
}

std::optional<QString> KutuPrompts::input(const QString& prompt, const QString& title, const QString& initial)
{
    QInputDialog kutu(sahip_);
    TusBekcisi::koru(&kutu);
    kutu.setWindowTitle(title);
    kutu.setLabelText(prompt);
    kutu.setTextValue(initial);
    // nullopt keeps a cancelled box apart from an empty text that was accepted.
    if (kutu.exec() != QDialog::Accepted)
        return std::nullopt;
    return kutu.textValue();
}

QString KutuPrompts::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(sahip_, title, folder, filter);
}

QStringList KutuPrompts::openFiles(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(sahip_, title, folder, filter);
}

QString KutuPrompts::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    // Yields a name, empty when cancelled; no file is created or written here.
    return QFileDialog::getSaveFileName(sahip_, title, folder, filter);
}

} // namespace dorvale
