/*
 * Declares the Qt Widgets implementation of Prompts, whose dialogs share one replaceable owner
 * window.
 */
#pragma once

#include "prompts.hpp"

#include <QPointer>
#include <QWidget>

namespace dorvale {

// The updater's modal boxes: Qt's standard message, input and file dialogs over the
// updater window.
class KutuPrompts final : public Prompts {
public:
    explicit KutuPrompts(QWidget* sahip = nullptr);
    // Holds from the next box on, since the owner is read when a box is created.
    void setSahip(QWidget* sahip) { sahip_ = sahip; }

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    int ownMessage(const QString& text, const QString& iconCode, const QString& title, int buttonMask) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;

private:
    // Not owned. It turns null when the window is destroyed, so later boxes open without a parent.
    QPointer<QWidget> sahip_;
};

} // namespace dorvale
