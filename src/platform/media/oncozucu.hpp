#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QAudioDecoder;
class QThread;

namespace dorvale {

namespace oncozum {

// How a decode ended.
enum class Sonuc {
    Tamam, // what was wished for is decoded (`kesik`: the file's head)
    Bozuk, // the file could not be decoded
    Birakildi, // the decoder gave samples of another kind: the media player plays the file
};

// What the decoding thread found of a file asked for.
struct DosyaBilgisi {
    bool okunur = false; // a file that can be read
    qint64 boyut = -1;
    QDateTime degisme;
    bool resimli = false; // it may hold a picture (see videoOlabilir)
    bool eksik = false; // its kind needs a GStreamer plugin or a sound font this PC lacks
    QString hata; // what its failure is said as (naming what is missing)
};

// The decoder's side on the decoding thread (see OnCozucu): one file at a time. Its samples
// go to the window thread in pieces as they come, so that what is decoded so far can start a
// sound; every decode has a number, and what it sends carries it.
class Is final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Looks at the file `yol` (a file on a stalled share or a sleeping disk holds this thread,
    // never the window's).
    void bak(const QString& yol);
    // Decodes `yol` to `format`, its first `basSaniye` at most.
    void coz(quint64 no, const QString& yol, double basSaniye, const QAudioFormat& format);
    // Gives the decode `no` up (nothing more of it is sent).
    void birak(quint64 no);

signals:
    void bakildi(const QString& yol, const dorvale::oncozum::DosyaBilgisi& bilgi);
    void parca(quint64 no, const QByteArray& pcm);
    // `sure`: the file's whole length in seconds for a head (0 unknown).
    void bitti(quint64 no, dorvale::oncozum::Sonuc sonuc, bool kesik, double sure);

private:
    void gonder();
    void bitir(Sonuc sonuc);

    QAudioDecoder* cozucu_ = nullptr;
    quint64 no_ = 0;
    QAudioFormat format_;
    qint64 sinir_ = 0; // bytes wished for
    qint64 toplam_ = 0; // bytes decoded
    QByteArray bekleyen_; // decoded, not yet sent
    bool kesik_ = false; // the head is in: only the file's length is awaited
};

} // namespace oncozum

// What is held of a sound decoded ahead.
struct Hazirlik {
    QString yol; // absolute path
    qint64 boyut = -1;
    QDateTime degisme;
    QByteArray pcm;
    QAudioFormat format;
    bool tamam = false;
    bool bozuk = false; // the file could not be decoded
    QString hata; // what its failure is said as (naming what this PC lacks for it)
    bool kesik = false; // `pcm` is the file's head: the rest is decoded while it plays
    double basSaniye = 0; // how much of the file was wished for
    double sure = 0; // the whole file's length in seconds (0 unknown), for a head
    quint64 kullanim = 0; // for dropping the least recently used
};

// Sounds decoded to PCM ahead of their play (a bell a few seconds before its second), one file
// at a time in the order asked, on a thread of their own: the decoder's samples are read and
// copied there, never on the window thread, and decoding waits for no sound server. What will
// be heard of a file is held (its first `saniye`, or its first 20 seconds when all of it will
// be heard, at most 4 minutes); several sounds are held at once, the least recently used going
// first. A file whose kind needs a GStreamer plugin this PC lacks, and a file that cannot be
// decoded, are held as faulty; a file with a picture is not decoded (Qt's decoder may crash on
// it) and a decode that stops giving samples is given up: both play through the media player.
// Decoding waits for GStreamer's start (GstIsinma). What a file is (whether it is there, its
// size and time, its kind) is read on the decoding thread too, never on the window's.
class OnCozucu final : public QObject {
    Q_OBJECT
public:
    explicit OnCozucu(QObject* parent = nullptr);
    ~OnCozucu() override;

    // The sound will be played soon, `saniye` of it (0: all of it). A file that is not there
    // is left; one that may hold a picture is told by `resimli`, and is not decoded.
    void iste(const QString& path, double saniye);
    // The entry of `path` as the file is now (size and time unchanged), or null.
    const Hazirlik* hazirlik(const QString& path) const;
    // `path` is being decoded and enough of it is decoded to start from: what is decoded so far.
    const Hazirlik* kismen(const QString& path) const;

    // The format sounds are decoded to (and the output stream held open for them).
    static QAudioFormat format();
    // The thread every decoder lives on.
    static QThread* iplik();

signals:
    // `path` is decoded.
    void hazirlandi(const QString& path);
    // `yol` (absolute), asked for, can be read: a sound that may hold a picture (`resimli`), or
    // one that is decoded now or was already.
    void bulundu(const QString& yol, bool resimli);

private:
    void bakildi(const QString& yol, const oncozum::DosyaBilgisi& bilgi);
    void siradakiniCoz();
    void sigdir();
    void cozucuyuBirak();
    void parcaGeldi(quint64 no, const QByteArray& pcm);
    void cozumBitti(quint64 no, oncozum::Sonuc sonuc, bool kesik, double sure);

    QList<Hazirlik> hazirliklar_;
    QList<Hazirlik> cozulecekler_; // looked at, waiting to be decoded, in order
    QHash<QString, double> istenenBas_; // how much of each file being looked at to decode
    QTimer cozumZamani_; // gives up a decode that stopped giving samples
    Hazirlik cozulen_; // being decoded
    oncozum::Is* is_ = nullptr; // lives on the decoding thread
    quint64 cozumNo_ = 0; // the decode running (0: none)
    quint64 kullanimSayaci_ = 0;
};

// The file can be read.
bool dosyaOkunur(const QString& path);
// The file's first bytes say it may hold a picture (see videoOlabilir).
bool resimliOlabilir(const QString& path);
// An absolute path of `path`, read from nothing but the text (and the working folder).
QString tamYol(const QString& path);

} // namespace dorvale
