#pragma once

#include <QString>

// The names of the values kept under OrvanelKey, shared by the windows that read and write them.
namespace SettingName {
inline const QString LastDir = QStringLiteral("LastDir");
inline const QString GlobalWaterLevel = QStringLiteral("GlobalWaterLevel");
inline const QString ReliefEffect = QStringLiteral("ReliefEffect");
inline const QString ScaledWater = QStringLiteral("ScaledWater");
inline const QString RealTimeWater = QStringLiteral("RealTimeWater");
inline const QString ShowRaw = QStringLiteral("ShowRaw");
inline const QString FlipVert = QStringLiteral("FlipVert");
inline const QString X = QStringLiteral("x");
inline const QString Y = QStringLiteral("y");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString TreeWidth = QStringLiteral("TreeWidth");
inline const QString ShowOther = QStringLiteral("ShowOther");
inline const QString TgLocation = QStringLiteral("TgLocation");
inline const QString NoShowWarning = QStringLiteral("NoShowWarning");
// The landscape window's place and size, its frame included.
inline const QString LandscapeX = QStringLiteral("PerspectiveX");
inline const QString LandscapeY = QStringLiteral("PerspectiveY");
inline const QString LandscapeWidth = QStringLiteral("PerspectiveWidth");
inline const QString LandscapeHeight = QStringLiteral("PerspectiveHeight");
} // namespace SettingName
