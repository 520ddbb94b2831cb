/*
 * Every index is checked against the list before use, so a stray one is ignored or yields a null
 * image.
 */
#include "controls/ImageList.h"

#include <QPainter>

int ImageList::append(const QImage &image)
{
    m_images.append(image);
    return count() - 1;
}

void ImageList::removeAt(int index)
{
    if (contains(index))
        m_images.removeAt(index);
}

QImage ImageList::image(int index) const
{
    return contains(index) ? m_images.at(index) : QImage();
}

void ImageList::draw(QPainter &painter, const QPoint &pos, int index) const
{
    if (contains(index))
        painter.drawImage(pos, m_images.at(index));
}

void ImageList::insert(int index, const QImage &image)
{
    // Index count() passes here although contains refuses it: with three images, index 3 appends.
    if (index >= 0 && index <= count())
        m_images.insert(index, image);
}

void ImageList::replace(int index, const QImage &image)
{
    if (contains(index))
        m_images[index] = image;
}
