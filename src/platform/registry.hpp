#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

namespace dorvale {

// The per-user key store. Each value keeps its type (text or 32-bit number), names of
// keys and values compare without regard to case, and every call reads and writes the
// file afresh, so the launcher, a second start and the running program never tear it.
class Registry {
public:
    // Backed by $XDG_CONFIG_HOME/Vantoro/Dorvale.ini (default ~/.config).
    Registry();
    explicit Registry(QString iniFile);

    static QString defaultFile();

    // Empty text when the key or value is missing or is not text.
    QString readText(const QString& keyPath, const QString& name) const;
    // 0 when the key or value is missing or is not a number.
    qint32 readDword(const QString& keyPath, const QString& name) const;
    void writeText(const QString& keyPath, const QString& name, const QString& value);
    void writeDword(const QString& keyPath, const QString& name, qint32 value);
    // Whether the value is stored (of either type).
    bool contains(const QString& keyPath, const QString& name) const;
    // Several values in one write of the file: all of them land, or (a failed write) none.
    struct Deger {
        QString keyPath;
        QString name;
        QVariant value; // a QString is text, anything else a 32-bit number
    };
    void writeMany(const QList<Deger>& degerler);
    // While one of these stands, every file is read once and written once, when the last
    // one ends: the reads and writes of its thread go to the values read then (a read sees
    // the writes before it). For a run of reads and writes that would otherwise each read
    // and replace the whole file (the start).
    class Toplu {
    public:
        Toplu();
        ~Toplu();
        Toplu(const Toplu&) = delete;
        Toplu& operator=(const Toplu&) = delete;

    private:
        bool acik_ = false;
    };
    // Deletes the value when it exists; creates nothing.
    void remove(const QString& keyPath, const QString& name);

    const QString& file() const { return file_; }

    // Whether the file can be read as settings: empty text when it is missing or fine,
    // otherwise why not (Turkish, naming the file).
    QString okumaSorunu() const;
    // Whether the file is damaged: not a regular file (left as it is by every write), or a
    // file with lines the reader refuses (kept whole before the first write replaces it with
    // the values that could be read: as "<file>.bozuk", a later damage as "<file>.bozuk.2",
    // ".3"..., never over an earlier copy; the start-up notice names the one it gets).
    bool bozuk() const;
    // Removes the temporary copies of the file that a write ended between its write and its
    // rename left behind ("<file>.XXXXXX"): only plain files of this user's, beside the
    // file, older than `enAzSaniye` (a copy of a write that is running now stays).
    void artiklariTemizle(int enAzSaniye = 60) const;
    // Called with the file for every write or delete that did not reach the file (a
    // read-only file or folder, a full disk); the writers themselves report nothing.
    static void setYazmaHatasiBildirimi(std::function<void(const QString& dosya)> bildirim);

private:
    QString file_;
};

} // namespace dorvale
