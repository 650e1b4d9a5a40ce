#include "seviyeegrisi.hpp"

#include <QAudio>
#include <algorithm>

namespace dorvale {

// Qt's logarithmic slider scale: the curve every level a school stored has always been heard at.
float seviyeEgrisi(int seviye)
{
    const float oran = static_cast<float>(std::clamp(seviye, 0, 100)) / 100.0f;
    return QAudio::convertVolume(oran, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
}

} // namespace dorvale
