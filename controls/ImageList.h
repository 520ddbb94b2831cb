#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

class QPainter;

// An ordered list of images addressed by index, such as one thumbnail per file shown.
class ImageList
{
public:
    // Returns the index of the new image.
    int append(const QImage &image);
    // Puts the image at index (0 to count), moving later images up by one.
    void insert(int index, const QImage &image);
    // Puts the image in place of image index; an index without an image changes nothing.
    void replace(int index, const QImage &image);
    // Later images move down by one; an index without an image changes nothing.
    void removeAt(int index);
    void clear() { m_images.clear(); }
    int count() const { return static_cast<int>(m_images.size()); }
    // A null image when index has none.
    QImage image(int index) const;

    // Draws image index with its top-left corner at pos, unscaled. An index without an image
    // draws nothing, so callers may ask for images that are not made yet.
    void draw(QPainter &painter, const QPoint &pos, int index) const;

private:
    bool contains(int index) const { return index >= 0 && index < count(); }

    QList<QImage> m_images;
};
