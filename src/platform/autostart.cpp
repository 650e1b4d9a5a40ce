#include "autostart.hpp"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Our entries carry this key with the value name, so that another program's file is
// never read as ours, rewritten or removed.
const QString kMarker = u"X-Vantoro-Value="_s;

QString slug(const QString& name)
{
    QString s;
    for (const QChar c : name.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            s += c;
        else if (!s.endsWith(u'-'))
            s += u'-';
    }
    while (s.endsWith(u'-'))
        s.chop(1);
    return s.isEmpty() ? u"entry"_s : s;
}

// Desktop-entry Exec quoting: the command is one program path, possibly with blanks.
QString quoteExec(const QString& command)
{
    QString q = command;
    q.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s).replace(u'`', u"\\`"_s).replace(u'$', u"\\$"_s);
    q.replace(u'%', u"%%"_s);
    return u'"' + q + u'"';
}

struct Entry {
    QString marker;
    QString value;
};

Entry readEntry(const QString& file)
{
    QFile f(file);
    Entry e;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return e;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(kMarker))
            e.marker = line.mid(kMarker.size());
        else if (line.startsWith(u"X-Vantoro-Command="_s))
            e.value = line.mid(18);
    }
    return e;
}

} // namespace

Autostart::Autostart() : folder_(defaultFolder()) {}

Autostart::Autostart(QString folder) : folder_(std::move(folder)) {}

QString Autostart::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + u"/.config"_s;
    return base + u"/autostart"_s;
}

QString Autostart::fileFor(const QString& name) const { return folder_ + u"/vantoro-"_s + slug(name) + u".desktop"_s; }

QString Autostart::read(const QString& name) const
{
    const Entry e = readEntry(fileFor(name));
    if (e.marker.compare(name, Qt::CaseInsensitive) != 0)
        return {};
    return e.value;
}

void Autostart::write(const QString& name, const QString& command)
{
    const QString file = fileFor(name);
    if (QFile::exists(file) && readEntry(file).marker.compare(name, Qt::CaseInsensitive) != 0)
        return; // not ours
    QDir().mkpath(folder_);
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QString text;
    text += u"[Desktop Entry]\n"_s;
    text += u"Type=Application\n"_s;
    text += u"Name="_s + name + u'\n';
    text += u"Exec="_s + quoteExec(command) + u'\n';
    text += u"Terminal=false\n"_s;
    text += u"X-GNOME-Autostart-enabled=true\n"_s;
    text += kMarker + name + u'\n';
    text += u"X-Vantoro-Command="_s + command + u'\n';
    f.write(text.toUtf8());
    f.commit();
}

void Autostart::remove(const QString& name)
{
    const QString file = fileFor(name);
    if (readEntry(file).marker.compare(name, Qt::CaseInsensitive) == 0)
        QFile::remove(file);
}

} // namespace dorvale
