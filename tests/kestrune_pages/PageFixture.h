// A run of the settings library on a folder of the test's making, with the
// pane windows found and read back: tree items, grid cells and widths,
// chooser items.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "hostkit/HostKit.h"

struct TreeItemInfo {
    std::string text;
    int image = -1;
    int parent = -1;  // index in the list, -1 at the top
    HTREEITEM h = nullptr;
};
// Every item in insertion order (depth first).
std::vector<TreeItemInfo> TreeItems(HWND tree);
int GridColumns(HWND grid);
std::vector<std::string> GridColumn(HWND grid, int col);
std::string Heading(HWND grid, int col);

// A page description from page lines and page sections (GBK, CR LF).
std::string DatText(const std::vector<std::string>& pages,
                    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections);

class PagesRun : public ::testing::Test {
protected:
    void SetUp() override;
    // Runs the call; closes the frame after the steps (answering "No" to a save question).
    void Run(int startPage = -1, HostCommandProc callback = &RecordingCallback);
    void Then(const char* name, std::function<void()> fn);
    void Wait(const char* name, std::function<bool()> fn) { driver.Step(name, std::move(fn)); }
    // Selects the tree item of a page index (TVM_SELECTITEM).
    void SelectPage(int page);

    KestruneLib lib;
    InstallFolder dir;
    BoxHook hook;
    RunDriver driver{120000};  // a hang ends the program; a page of 3,000 rows saves in seconds
    HWND frame = nullptr, tree = nullptr, chooser = nullptr, grid = nullptr, right = nullptr;
};
