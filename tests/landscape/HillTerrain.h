#pragma once

#include "tests/common/TerrainFixtures.h"

#include <QByteArray>
#include <QRgb>

#include <cstdlib>

// The landscape windows' terrain: ground of level 100 with a hill of level 220 in the middle,
// whose picture is grey where the ground is dry and tinted where the water covers it.
namespace hillterrain {

inline QByteArray HillTerrain()
{
    return fixtures::TerrainBytes(65, 65, [](int r, int c) {
        return fixtures::ElevationOfLevel(std::abs(r - 32) < 8 && std::abs(c - 32) < 8 ? 220 : 100);
    });
}

inline bool IsGrey(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

} // namespace hillterrain
