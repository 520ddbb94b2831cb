/*
 * Copies the viewer's settings between a plain struct and named registry values, with the same
 * name and type used in both directions, so a change to either belongs in both functions.
 */
#include "viewer/ViewerSettings.h"

#include "platform/Registry.h"
#include "platform/SettingNames.h"

void WriteViewerSettings(TRegistry &registry, const ViewerSettings &settings)
{
    registry.WriteInteger(SettingName::GlobalWaterLevel, settings.waterLevel);
    registry.WriteBool(SettingName::ReliefEffect, settings.reliefEffect);
    registry.WriteBool(SettingName::ScaledWater, settings.scaledWater);
    registry.WriteBool(SettingName::RealTimeWater, settings.realTimeWater);
}

void ReadViewerSettings(TRegistry &registry, ViewerSettings &settings)
{
    // Goes straight into the caller's struct, so a failure further down leaves the new level
    // beside old options.
    settings.waterLevel = registry.ReadInteger(SettingName::GlobalWaterLevel);
    settings.reliefEffect = registry.ReadBool(SettingName::ReliefEffect);
    settings.scaledWater = registry.ReadBool(SettingName::ScaledWater);
    settings.realTimeWater = registry.ReadBool(SettingName::RealTimeWater);
}
