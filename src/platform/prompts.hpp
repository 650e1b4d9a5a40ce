#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dorvale {

// Every modal question, message, input box and file dialog goes through here, so tests
// script the answers and nothing ever blocks on a window.
class Prompts {
public:
    enum class Icon { None, Information, Exclamation, Question, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    // Results of the system message box.
    enum Answer { Closed = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Prompts() = default;

    // The system message box. An empty title shows the application's title.
    virtual Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) = 0;
    // The same box with a details part that the user may open (for example the database
    // driver's own text); without a details part where the box has none.
    virtual Answer messageAyrintili(
        const QString& text, const QString& details, Icon icon, Buttons buttons, const QString& title)
    {
        Q_UNUSED(details);
        return message(text, icon, buttons, title);
    }

    // The program's own message box: icon code "hata", "ex", "soru" or "info"; button mask
    // 8 Yes, 4 No, 2 OK, 1 Cancel. Returns the pressed button's bit, 0 when the box closed
    // itself after 15 seconds, or OwnClosed when it ended without an answer: its window's
    // close button (Alt+F4), closed by the program (a bell rings), or the program ends.
    static constexpr int OwnClosed = -1;
    virtual int ownMessage(const QString& text, const QString& iconCode, const QString& title, int buttonMask) = 0;

    // The input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) = 0;

    // File dialogs; empty when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QStringList openFiles(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
};

} // namespace dorvale
