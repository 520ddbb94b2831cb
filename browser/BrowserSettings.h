#pragma once

class TRegistry;

// A first start's defaults after LastDir, into the open settings key: the viewer's, then the Raw
// Files items'.
void WriteFirstStartSettings(TRegistry &registry);
