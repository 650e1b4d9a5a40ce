#pragma once

#include <QPixmap>

namespace dorvale::nixora {

// Cuts a picture into equal-width cells of one row and hands out the picture of a cell.
class PictureClip {
public:
    void setPicture(const QPixmap& resim) { resim_ = resim; }
    const QPixmap& Picture() const { return resim_; }
    void setCols(int sutun) { sutun_ = sutun > 0 ? sutun : 1; }
    int Cols() const { return sutun_; }

    // The i-th of the equal slices from the left; a null picture outside 0..Cols-1.
    QPixmap GraphicCell(int i) const;

private:
    QPixmap resim_;
    int sutun_ = 1;
};

} // namespace dorvale::nixora
