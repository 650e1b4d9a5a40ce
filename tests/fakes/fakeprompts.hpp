/*
 * Plays the user for code that asks through the Prompts interface. A test fills the answer queues
 * first, runs the code, then reads kayitlar to see what was asked. Each method notes its question
 * before it takes an answer, so kayitlar keeps the asking order across all kinds of question.
 * Answers leave their queue front first, and one that no question took stays for a later one.
 */
#pragma once

#include "prompts.hpp"

#include <QList>
#include <deque>
#include <functional>

namespace dorvale::test {

// Scripted answers for every modal question. Each call is recorded; a question with no
// scripted answer gets the default answer (Closed / 0 / cancel / empty).
class FakePrompts final : public Prompts {
public:
    // Parts a kind of question lacks keep a neutral value: the file dialogs note only tur and
    // baslik, and mask is filled by "own" alone.
    struct Kayit {
        QString tur; // "message", "own", "input", "open", "opens", "save"
        QString metin;
        QString baslik;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString iconCode;
        int mask = 0;
    };

    std::deque<Answer> messageAnswers;
    std::deque<int> ownAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    // Shared by openFile, openFiles and saveFile, one entry per dialog, so a test that mixes them
    // queues the entries in asking order.
    std::deque<QStringList> fileAnswers;
    QList<Kayit> kayitlar;
    // Runs while a message is "open", where a real modal box would have the focus.
    std::function<void()> mesajAcikken;

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override
    {
        kayitlar.append({QStringLiteral("message"), text, title, icon, buttons, {}, 0});
        // Runs after the note and before the answer is taken, so the callback can read this
        // question in kayitlar and still queue its answer.
        if (mesajAcikken)
            mesajAcikken();
        return pop(messageAnswers, Closed);
    }
    int ownMessage(const QString& text, const QString& iconCode, const QString& title, int mask) override
    {
        kayitlar.append({QStringLiteral("own"), text, title, Icon::None, Buttons::Ok, iconCode, mask});
        return pop(ownAnswers, 0);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override
    {
        kayitlar.append({QStringLiteral("input"), prompt, title, Icon::None, Buttons::Ok, {}, 0});
        return pop(inputAnswers, std::optional<QString>{});
    }
    QString openFile(const QString& title, const QString&, const QString&) override
    {
        kayitlar.append({QStringLiteral("open"), {}, title, Icon::None, Buttons::Ok, {}, 0});
        const QStringList l = pop(fileAnswers, QStringList{});
        // One path at most: an entry {"a", "b"} gives "a", and an empty entry counts as a cancel,
        // like an empty queue.
        return l.isEmpty() ? QString() : l.first();
    }
    QStringList openFiles(const QString& title, const QString&, const QString&) override
    {
        kayitlar.append({QStringLiteral("opens"), {}, title, Icon::None, Buttons::Ok, {}, 0});
        return pop(fileAnswers, QStringList{});
    }
    QString saveFile(const QString& title, const QString&, const QString&) override
    {
        kayitlar.append({QStringLiteral("save"), {}, title, Icon::None, Buttons::Ok, {}, 0});
        const QStringList l = pop(fileAnswers, QStringList{});
        return l.isEmpty() ? QString() : l.first();
    }

    // Texts of every question asked, in order.
    QStringList metinler() const
    {
        QStringList l;
        for (const Kayit& k : kayitlar)
            l << k.metin;
        return l;
    }

private:
    template <typename T>
    static T pop(std::deque<T>& q, T varsayilan)
    {
        if (q.empty())
            return varsayilan;
        // Copied before pop_front(), which destroys the element that front() refers to.
        T v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace dorvale::test
