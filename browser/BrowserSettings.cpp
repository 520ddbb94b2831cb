#include "browser/BrowserSettings.h"

#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "viewer/ViewerForm.h"

void WriteFirstStartSettings(TRegistry &registry)
{
    registry.WriteInteger(SettingName::GlobalWaterLevel, 0);
    registry.WriteBool(SettingName::ReliefEffect, true);
    registry.WriteBool(SettingName::ScaledWater, true);
    registry.WriteBool(SettingName::RealTimeWater, true);
    registry.WriteBool(SettingName::ShowRaw, true);
    registry.WriteBool(SettingName::FlipVert, true);
}

void WriteViewerSettings(TRegistry &registry, const TfrmViewer &viewer)
{
    registry.WriteInteger(SettingName::GlobalWaterLevel, viewer.WaterLevelPosition());
    registry.WriteBool(SettingName::ReliefEffect, viewer.ReliefEffectChecked());
    registry.WriteBool(SettingName::ScaledWater, viewer.ScaledWaterChecked());
    registry.WriteBool(SettingName::RealTimeWater, viewer.RealtimeWaterChecked());
}
