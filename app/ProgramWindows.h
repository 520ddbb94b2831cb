#pragma once

#include <memory>

class TfrmInfo;
class TfrmMain;
class TfrmLandscape;
class TfrmRename;
class TfrmSaveTerrain;
class TfrmViewer;
class TfrmWarning;

// The program's five windows, made once in this order, each running its creation handler as it is
// made (the browser writes the first start's defaults before the viewer reads them), and each
// handed the others that it needs. The program makes one set and runs until the browser closes;
// the tests make theirs here too, so that they drive the windows as the program wires them.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TfrmMain &Main() const { return *frmMain; }
    TfrmViewer &Viewer() const { return *frmViewer; }
    TfrmInfo &Info() const { return *frmInfo; }
    TfrmWarning &Warning() const { return *frmWarning; }
    TfrmRename &Rename() const { return *frmRename; }
    TfrmLandscape &Landscape() const { return *frmLandscape; }
    TfrmSaveTerrain &SaveTerrain() const { return *frmSaveTerrain; }

private:
    // Destroyed in the reverse order, so the four owned by the browser go before it.
    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<TfrmViewer> frmViewer;
    std::unique_ptr<TfrmInfo> frmInfo;
    std::unique_ptr<TfrmWarning> frmWarning;
    std::unique_ptr<TfrmRename> frmRename;
    // Made last, after the five; the viewer owns it as a window of its own, so that it takes
    // input while the viewer is shown modally.
    std::unique_ptr<TfrmLandscape> frmLandscape;
    // Asked by the browser and the viewer alike.
    std::unique_ptr<TfrmSaveTerrain> frmSaveTerrain;
};
