#pragma once

class TRegistry;

// The viewer's values under the settings key: the water slider's position and its three options.
// The defaults are a first start's.
struct ViewerSettings
{
    int waterLevel = 0;
    bool reliefEffect = true;
    bool scaledWater = true;
    bool realTimeWater = true;
};

// Writes them into the open key, in this order.
void WriteViewerSettings(TRegistry &registry, const ViewerSettings &settings = {});

// Reads them from the open key in the same order. A read that fails throws ERegistryException and
// leaves that value and the later ones as they were.
void ReadViewerSettings(TRegistry &registry, ViewerSettings &settings);
