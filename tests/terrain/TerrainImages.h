#pragma once

#include "tests/common/TerrainFixtures.h"

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

// What the terrain unit's tests build their inputs and expected pictures from.

// A header block of 128 zero bytes with chunks placed at chosen offsets.
struct Block
{
    QByteArray bytes = QByteArray(128, 0);
    Block &put(int offset, const QByteArray &data)
    {
        bytes.replace(offset, data.size(), data);
        bytes.truncate(128);
        return *this;
    }
};

inline int Level(const QImage &image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

inline QImage Grey(int width, int height, const std::function<int(int x, int y)> &level)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int l = level(x, y);
            image.setPixel(x, y, qRgb(l, l, l));
        }
    }
    return image;
}

inline QImage Uniform(int side, int level)
{
    return Grey(side, side, [level](int, int) { return level; });
}

// The folder a test class writes its fixture files into, for as long as the class lives.
struct FixtureFolder
{
    QTemporaryDir dir;

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        if (!fixtures::WriteFile(path, bytes))
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }
};
