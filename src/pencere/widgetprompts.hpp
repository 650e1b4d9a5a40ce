#pragma once

#include "prompts.hpp"

#include <QPointer>
#include <QWidget>

namespace dorvale {

class Clock;
class FrmMsg;

// The real modal boxes: the system message box, the program's own message box, the input
// box and the file dialogs, each owned by the main window (when set) and centred on it.
// The own message box is a child of that window and goes with it; without an owner the
// prompts delete it themselves.
class WidgetPrompts final : public Prompts {
public:
    explicit WidgetPrompts(const Clock& saat, QWidget* sahip = nullptr);
    ~WidgetPrompts() override;

    void setSahip(QWidget* sahip);

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    Answer messageAyrintili(
        const QString& text, const QString& details, Icon icon, Buttons buttons, const QString& title) override;
    int ownMessage(const QString& text, const QString& iconCode, const QString& title, int buttonMask) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;

    // The one own message box of the program.
    FrmMsg& msgKutusu();
    // Closes the own message box when it is open (a bell rings); makes none.
    void mesajKutusuKapat();

private:
    const Clock& saat_;
    QPointer<QWidget> sahip_;
    QPointer<FrmMsg> kutu_;
};

} // namespace dorvale
