#include "browser/BrowserSettings.h"

#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "viewer/ViewerSettings.h"

void WriteFirstStartSettings(TRegistry &registry)
{
    WriteViewerSettings(registry);
    registry.WriteBool(SettingName::ShowRaw, true);
    registry.WriteBool(SettingName::FlipVert, true);
}
