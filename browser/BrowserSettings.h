#pragma once

class TRegistry;
class TfrmViewer;

// Values the browser writes on the viewer's behalf, into the open settings key.

// A first start's defaults (after LastDir), which the viewer and the Raw Files items start from.
void WriteFirstStartSettings(TRegistry &registry);

// The viewer's four values as it holds them now, written at the browser's close.
void WriteViewerSettings(TRegistry &registry, const TfrmViewer &viewer);
