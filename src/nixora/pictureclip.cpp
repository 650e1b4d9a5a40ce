/*
 * Slices a picture by whole-pixel division: 100 pixels in 3 columns give 33 each, the last pixel
 * unused.
 */
#include "pictureclip.hpp"

namespace dorvale::nixora {

QPixmap PictureClip::GraphicCell(int i) const
{
    if (resim_.isNull() || i < 0 || i >= sutun_)
        return {};
    const int w = resim_.width() / sutun_;
    return resim_.copy(i * w, 0, w, resim_.height());
}

} // namespace dorvale::nixora
