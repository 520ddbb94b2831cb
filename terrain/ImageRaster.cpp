/*
 * Lets grey levels be written straight into a QImage by describing its pixels as a GreyRaster,
 * without a copy.
 */
#include "ImageRaster.h"

#include <QImage>

bool GreyRasterOf(QImage &image, GreyRaster &raster)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        raster.layout = GreyRaster::Layout::Grey8;
        break;
    case QImage::Format_BGR888:
    // Channel order does not matter, since grey stores three equal bytes.
    case QImage::Format_RGB888:
        raster.layout = GreyRaster::Layout::Grey24;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        raster.layout = GreyRaster::Layout::Rgb32;
        break;
    default:
        return false;
    }
    // The non-const bits() detaches shared pixel data first, so other copies of the image stay
    // unchanged.
    raster.bits = image.bits();
    raster.width = image.width();
    raster.height = image.height();
    raster.bytesPerLine = image.bytesPerLine();
    return true;
}
