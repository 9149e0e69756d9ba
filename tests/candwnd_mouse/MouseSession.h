// One test's host around the real library loaded afresh (RefHost): an
// installation folder with the fixture skins, the engine set up over three
// word libraries whose candidates the test chooses, core windows routed to the
// window exports, and the display record the core hands to SetPropertyUI.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "refcore/CoreLayout.h"
#include "refcore/CoreWindow.h"
#include "MouseRig.h"
#include "refcore/RefHost.h"
#include "candwnd/UIProperty.h"

struct SessionOptions {
    std::string skinIni;                 // "skin.ini" text; empty: the default skin, boxes on
    std::string dllPath;                 // empty: the build's Trivasel.dll
    bool loadUi = true;
    uint16_t pageSize = 5;
    std::vector<uint32_t> listOrder;     // empty: 0, 1, 2
};

class MouseSession {
public:
    explicit MouseSession(const std::string& tag, const SessionOptions& options = SessionOptions());
    ~MouseSession();

    // A core window at (x, y); its window long 0 names itself (the rows toggle
    // comes back to it). Answers WM_CAND_SELECT with zemqkb_SelectCandClause.
    HWND NewWindow(int x = 100, int y = 100);
    void DestroyWindow(HWND hWnd);
    CoreWindow* Window(HWND hWnd);
    std::vector<CoreWindowMessage>& Messages(HWND hWnd) { return Window(hWnd)->messages; }

    // Candidates of library k (fixed: the core does not refill them on query).
    void SetCandidates(size_t k, const std::vector<std::string>& texts) { core.SetListCandidates(k, texts); }
    // The core's input set, the engine queried again, and the record shown.
    void Type(HWND hWnd, const std::string& input);
    // SetPropertyUI for the window with the given composition text.
    void Show(HWND hWnd, const std::string& comp, bool candReady = true, bool hide = false);
    void Hide(HWND hWnd) { Show(hWnd, std::string(), false, true); }

    std::vector<uint32_t> RowOrder() const;   // the record's pRowOrder entries as the window left them

    // The cells of the shown candidates, found by pressing and releasing the
    // left button over the window with the core not answering: (row, column)
    // as WM_CAND_SELECT named them, each with the bounding rectangle of the
    // probed points (every second pixel) that named it.
    std::map<std::pair<WPARAM, LPARAM>, RECT> ProbeCells(HWND hWnd, int yFrom = 0);
    // Row headers: visible row index (0 = topmost) -> rectangle, found the same
    // way (a press and a release there send nothing at all).
    std::vector<RECT> ProbeRowHeads(HWND hWnd, int yFrom = 0);

private:
    RefHost host_;

public:
    RefPlugin& plugin;
    UiExports& ui;
    RefCore& core;
    std::string installDir;
    bool answerSelect = true;

    UIProperty record{};
    POINT pos{-1, -1};

private:
    void ProbePoints(HWND hWnd, int yFrom, UINT downFlags,
                     const std::function<void(LONG, LONG, const std::vector<CoreWindowMessage>&)>& onPoint);

    struct Entry {
        std::unique_ptr<CoreWindow> window;
        std::unique_ptr<MessageTap> tap;
    };
    std::vector<Entry> windows_;
    CoreStore compStore_;
    CoreU32Seq rowOrder_{};
    CoreStore orderStore_;
};

POINT Center(const RECT& rc);
std::string DefaultSkinIni(int editShow = 1, const char* skinName = nullptr);
