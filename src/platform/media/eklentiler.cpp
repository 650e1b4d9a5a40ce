#include "eklentiler.hpp"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace dorvale {

DosyaTuru dosyaTuru(const QByteArray& ilkBaytlar)
{
    // The ASF header object's GUID (.wma, .wmv, .asf).
    static const QByteArray asf = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
    if (ilkBaytlar.startsWith(asf))
        return DosyaTuru::Asf;
    if (ilkBaytlar.startsWith("MThd"))
        return DosyaTuru::Midi;
    return DosyaTuru::Bilinmiyor;
}

bool videoOlabilir(const QByteArray& ilkBaytlar)
{
    const QByteArray& b = ilkBaytlar;
    switch (dosyaTuru(b)) {
    case DosyaTuru::Asf: {
        // A stream properties object of the video media type (GUID BC19EFC0-5B4D-11CF-...).
        static const QByteArray video = QByteArray::fromHex("c0ef19bc4d5bcf11a8fd00805f5c442b");
        return b.contains(video);
    }
    case DosyaTuru::Midi:
        return false;
    case DosyaTuru::Bilinmiyor:
        break;
    }
    if (b.startsWith("RIFF") && b.mid(8, 4) == "AVI ")
        return true;
    if (b.startsWith(QByteArray::fromHex("1a45dfa3"))) // Matroska, WebM
        return true;
    if (b.startsWith("FLV") || b.startsWith(QByteArray::fromHex("000001ba"))
        || b.startsWith(QByteArray::fromHex("000001b3")))
        return true;
    if (b.mid(4, 4) == "ftyp") { // MP4 and QuickTime: audio-only brands are sound
        const QByteArray marka = b.mid(8, 4);
        return marka != "M4A " && marka != "M4B " && marka != "M4P ";
    }
    return false;
}

QString eksikEklenti(DosyaTuru tur, const OgeVarMi& varMi)
{
    auto yok = [&](const char* oge) { return varMi(oge) == std::optional<bool>(false); };
    switch (tur) {
    case DosyaTuru::Asf:
        if (yok("asfdemux"))
            return u"asfdemux (gstreamer1.0-plugins-ugly paketi)"_s;
        if (yok("avdec_wmav2"))
            return u"avdec_wmav2 (gstreamer1.0-libav paketi)"_s;
        return {};
    case DosyaTuru::Midi:
        // What the set-up installs for MIDI: the parser and the FluidSynth decoder (another
        // decoder, such as WildMidi, plays nothing without patches of its own).
        if (yok("midiparse") || yok("fluiddec"))
            return u"midiparse ve fluiddec (gstreamer1.0-plugins-bad paketi) ile bir ses fontu"_s;
        return {};
    case DosyaTuru::Bilinmiyor:
        break;
    }
    return {};
}

std::optional<bool> gstOgesiVar(const char* oge)
{
    // Looked up at run time in the library the media back end has loaded (nothing is loaded
    // here, and the program does not depend on GStreamer's headers for this one question).
    void* kitaplik = ::dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!kitaplik)
        return std::nullopt;
    using Hazir = int (*)();
    using Bul = void* (*)(const char*);
    using Birak = void (*)(void*);
    const auto hazir = reinterpret_cast<Hazir>(::dlsym(kitaplik, "gst_is_initialized"));
    const auto bul = reinterpret_cast<Bul>(::dlsym(kitaplik, "gst_element_factory_find"));
    const auto birak = reinterpret_cast<Birak>(::dlsym(kitaplik, "gst_object_unref"));
    std::optional<bool> sonuc;
    if (hazir && bul && birak && hazir()) {
        void* fabrika = bul(oge);
        sonuc = fabrika != nullptr;
        if (fabrika)
            birak(fabrika);
    }
    ::dlclose(kitaplik);
    return sonuc;
}

bool sesFontuVar()
{
    // Where the MIDI decoder looks: the data folders' sounds/sf2, sounds/sf3 and soundfonts.
    for (const QString& veri : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        for (const char16_t* alt : { u"/sounds/sf2", u"/sounds/sf3", u"/soundfonts" })
            if (!QDir(veri + QString::fromUtf16(alt)).entryList({ u"*.sf2"_s, u"*.sf3"_s }, QDir::Files).isEmpty())
                return true;
    return false;
}

QString eksikEklenti(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const DosyaTuru tur = dosyaTuru(f.read(16));
    QString eksik = eksikEklenti(tur, gstOgesiVar);
    // The MIDI decoder plays nothing without a sound font.
    if (eksik.isEmpty() && tur == DosyaTuru::Midi && !sesFontuVar())
        eksik = u"bir ses fontu (timgm6mb-soundfont paketi)"_s;
    return eksik;
}

QString calinamadiMetni(const QString& path)
{
    return calinamadiMetni(path, eksikEklenti(path));
}

QString calinamadiMetni(const QString& path, const QString& eksik)
{
    QString metin = u"Dosya çalınamadı: "_s + path;
    if (!eksik.isEmpty())
        metin += u" (eksik GStreamer eklentisi: "_s + eksik + u')';
    return metin;
}

} // namespace dorvale
