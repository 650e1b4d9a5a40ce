#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <optional>

#include "pulsecikisi.hpp"

class QAudioDecoder;

namespace dorvale {

class SesSunucusu;

// The audio output stream of one player and its feeding, on a thread of its own (PcmOynatici
// moves it there and calls it only through queued calls): a window busy with a long save or
// reload cannot starve a sound that plays.
//
// The output is one stream on the sound server, on the program's one connection to it, opened
// ahead and held open between sounds; it is never paused or resumed (a pause drops what is
// queued and writes nothing until the sound goes on). A stream that broke (the sound server
// died or restarted) is opened again on the new server while a sound is being prepared or
// plays, so the next sound finds it open. Whether there is a server to wait for is the
// connection's to tell (SesSunucusu), nobody else's.
//
// A sound starts from decoded samples held in memory (`bas`). When those are only the head
// of a longer file, the rest is decoded from the file while it plays, a little ahead of what
// is heard, and follows the head without a gap; what has been heard is dropped, so a long
// sound never sits whole in memory.
class SesAkisi : public QObject {
    Q_OBJECT
public:
    // `sunucu`: the connection the stream is opened on; it outlives this object.
    explicit SesAkisi(SesSunucusu& sunucu, QObject* parent = nullptr);
    ~SesAkisi() override;

    struct Kaynak {
        QByteArray bas; // decoded samples from the file's start
        QAudioFormat format;
        QString devamDosyasi; // the file whose rest follows `bas`; empty when `bas` is all of it
        double sure = 0; // the whole sound's length in seconds where `bas` is its head (0 unknown)
    };

    // Starts `k` at `konum` seconds: the first samples are written before it returns, and
    // `basladi` tells so. When no output stream could be opened, `basarisiz` tells it instead.
    // A start that is no longer the wished one (`istenenOturum`) when it comes to run, or
    // when the sound server lets the stream open at last, plays nothing and tells nothing.
    void baslat(const Kaynak& k, double konum, float ses, bool dongu, quint64 oturum);
    // Opens an output stream of `format` ahead and holds it open (and opens it again after the
    // sound server went away, once it is back).
    void onAc(const QAudioFormat& format);
    void duraklat();
    void devamEt();
    void durdur();
    void setSes(float dogrusal);
    void setDongu(bool on) { dongu_ = on; }
    void setKonum(double saniye);
    // Ends everything before the thread ends.
    void kapat();
    // Answers with `cevap` as soon as this thread is free again.
    void yokla() { emit cevap(); }

    // Read from any thread: microseconds into the sound that are heard now.
    std::atomic<qint64> duyulanUs { 0 };
    // Written by the window thread: the start it wishes to hear now (0 none). Starts queued
    // behind a stalled sound server are dropped when they are no longer this one.
    std::atomic<quint64> istenenOturum { 0 };
    // The wished sound is not heard because its output is not there: the sound server went
    // away or does not answer (a stall), and the output is tried again while the sound lasts.
    // Read on the window thread.
    std::atomic<bool> cikisBekleniyor { false };

signals:
    // The start numbered `oturum` is heard; `tutulanAkis`: it took the stream held open ahead.
    void basladi(quint64 oturum, bool tutulanAkis);
    // The start numbered `oturum` got no output stream, or its stream broke while it played
    // (the sound server went away); `konum` is how far it had been heard, in seconds.
    // `sunucuGitti`: a sound server answered this program before and answers no more (another
    // way to the same server would fail as well).
    void basarisiz(quint64 oturum, double konum, bool sunucuGitti);
    // The last sample of the start numbered `oturum` has been heard (never in loop mode).
    void bitti(quint64 oturum);
    void cevap();

private:
    void besle();
    qint64 kuyrukta() const;
    // The held stream in `format`, opened (again) when it is not open or broke.
    bool cikisHazir(const QAudioFormat& format);
    // While a sound is being prepared: a broken stream is noticed and opened again; once
    // nothing was prepared or played for a while, the stream is closed and the look stops.
    void gozle();
    // The output went away under the playing sound: it is tried again while the sound lasts.
    void kesintiyeGir(double konum);
    void kesintidenDon(quint64 oturum);
    // A start that found no output on a server that answered before, or a server that does
    // not answer: tried again likewise, and started where it has reached by then.
    void bekleyenBaslat(const Kaynak& k, double konum, float ses, bool dongu, quint64 oturum);
    void bekleyeniDene(quint64 oturum);
    // The output answers again: the sound goes on at `konum` seconds (where it has reached by
    // now), wrapped into a looped sound.
    void konumdanSurdur(double konum);
    // Milliseconds of the sound left from `konum` (a bound where its length is not known).
    qint64 kalanMs(double konum) const;
    static qint64 kalanMs(const Kaynak& k, double konum, bool dongu);
    void basarisizOl(quint64 oturum, double konum);
    // The samples of one write at the sound's volume.
    const char* olcekle(const char* veri, qint64 n);
    // The samples held at byte `konum` onward (none while the rest is still being decoded).
    bool parca(qint64 konum, const char*& veri, qint64& uzunluk) const;
    bool sonaGelindi() const;
    void devamiBaslat(qint64 atlanacak);
    void devamiBirak();
    void devamiOku();
    void konumuYayinla();
    bool istenen(quint64 oturum) const { return oturum != 0 && oturum == istenenOturum.load(); }
    // The output stream stopped by itself with an error (not an underrun).
    bool koptu() const;

    QByteArray bas_;
    QAudioFormat format_;
    QString devamDosyasi_;
    // The rest after the head: bytes [devamBasi_, devamBasi_ + devam_.size()) of the decoded file.
    QByteArray devam_;
    qint64 devamBasi_ = 0;
    qint64 cozulenBayt_ = 0; // decoded bytes of the file so far
    qint64 atlanacak_ = 0; // decoded bytes before this offset are not kept
    bool devamBitti_ = false;
    QAudioDecoder* cozucu_ = nullptr;

    SesSunucusu& sunucu_;
    PulseCikisi cikis_;
    QAudioFormat tutulanFormat_; // the format the stream is held open in (invalid: none)
    bool caliyor_ = false; // a sound is on the stream (playing or paused)
    float ses_ = 1.0f;
    QByteArray olcekli_; // the samples of one write, at the sound's volume
    QTimer besleme_;
    QTimer gozcu_;
    QElapsedTimer etkinlik_; // since a sound was last prepared, started or ended
    struct Kesinti {
        bool var = false;
        double konum = 0; // where the sound was heard to when its output went away
        qint64 son = 0; // ms after that when it would have ended
        QElapsedTimer gecen;
    } kesinti_;
    struct Bekleyen {
        Kaynak k;
        double konum = 0;
        float ses = 1.0f;
        bool dongu = false;
        quint64 oturum = 0;
        qint64 sureMs = 0;
        QElapsedTimer gecen;
    };
    std::optional<Bekleyen> bekleyen_; // a start waiting for its output to come back
    double sure_ = 0; // Kaynak::sure of the sound that plays
    // The server stopped answering under the playing sound: where it was heard to then, and
    // since when (invalid: it answers).
    double durgunKonum_ = 0;
    QElapsedTimer durgun_;
    qint64 yazilan_ = 0; // byte offset of the next sample to write
    bool hepsiYazildi_ = false;
    bool dongu_ = false;
    bool duraklatildi_ = false;
    quint64 oturum_ = 0;
};

} // namespace dorvale
