#pragma once

#include "prompts.hpp"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace dorvale {

class Clock;
class FrmMsg;

// The real modal boxes: the system message box, the program's own message box, the input
// box and the file dialogs, each owned by the main window (when set) and centred on it.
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

    // The one own message box of the program (the bell tick closes an open one).
    FrmMsg& msgKutusu();

private:
    const Clock& saat_;
    QPointer<QWidget> sahip_;
    std::unique_ptr<FrmMsg> kutu_;
};

} // namespace dorvale
