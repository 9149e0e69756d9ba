// The stand-in host around the real library, as every session of the tests
// and the main job puts it up: the library (the build's, or a private copy
// whose statics start fresh), an installation folder, the reference core set
// up and handed to the engine, its keyboard and the window exports; on request
// one core window routed to the window exports with the display record the
// core hands to SetPropertyUI.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/RefCore.h"
#include "refcore/RefInstall.h"
#include "refcore/RefKeys.h"
#include "refcore/RefPlugin.h"

struct RefHostOptions {
    enum KeyFiles { kNoKeyFiles, kFixtureKeyFiles, kSplitKeyFiles };

    std::string tag = "host";      // part of the installation folder's name (GBK)
    RefCoreSetup core;
    bool iniInFolder = true;       // an empty core.iniPath becomes the folder's "list.ini"
    std::string dllPath;           // empty: the build's Trivasel.dll
    bool privateCopy = false;      // load a copy of its own, deleted afterwards
    KeyFiles keyFiles = kFixtureKeyFiles;
    std::string hotkeys;           // lines "id=text": the "HOTKEY" section of "list.ini"
    bool fillOnQuery = true;       // false: the core keeps the candidates a test gives it
    std::vector<std::vector<std::string>> candidates;   // of the first libraries
    // Runs on the installation folder (ending in a backslash) before the
    // configuration is handed over, for example to write the skin fixtures.
    std::function<void(const std::string& folder)> prepareFolder;
    bool init = true;              // zemqkb_InitCallFuc at once (when the library loaded)
    bool window = false;           // one core window and its display record (row order 0, 1, 2)
    POINT windowPos{40, 50};       // the record's requested position ({-1, -1}: none)
    POINT focusAt{200, 150};       // the record's focus window (400 x 300) ...
    bool focusVisible = false;     // ... hidden: tests beside this one watch the foreground window
};

class RefHost {
public:
    explicit RefHost(const RefHostOptions& options = RefHostOptions());
    ~RefHost();
    RefHost(const RefHost&) = delete;
    RefHost& operator=(const RefHost&) = delete;

    // The library and, when asked for, the window exports and the window.
    bool Ok() const { return ok_; }
    bool Loaded() const { return plugin.Loaded(); }
    const std::string& Folder() const { return folder_.Folder(); }
    const RefInstallDir& Install() const { return folder_; }

    // The core's input set, the engine queried again, the record handed over
    // (SetPropertyUI's answer).
    int Type(const std::string& input);
    HWND hwnd() const { return window ? window->hwnd() : nullptr; }

private:
    static std::string LibraryPath(const RefHostOptions& o);
    RefCoreSetup PrepareFolder(const RefHostOptions& o);

    RefInstallDir folder_;
    std::string copyPath_;   // the private copy, when there is one

public:
    RefPlugin plugin;
    RefCore core;
    RefKeyboard kb;
    UiExports ui;
    CoreDisplay disp;
    std::unique_ptr<CoreWindow> window;
    HWND focus = nullptr;    // the record's focus window, hidden

private:
    bool ok_ = false;
};
