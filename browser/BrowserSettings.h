#pragma once

class TRegistry;

// The browser's settings: the folder, the Raw Files and Other Heightfields items, the window's
// bounds and the tree's width. TfrmMain reads them as it is created (ReadSettings) and writes
// them as it closes (WriteSettings), both in BrowserSettings.cpp.

// A first start's defaults after LastDir, into the open settings key: the viewer's, then the Raw
// Files items'.
void WriteFirstStartSettings(TRegistry &registry);
