/*
 * Builds a session in dependency order: folder, optional library copy, loaded library, core,
 * keyboard, then the window exports, window and display record. ok_ stays false when the library,
 * or a requested window or its exports, cannot be had, so Ok() comes before any use. Type() then
 * changes the core's input, resets the engine and hands the record over.
 */
#include "refcore/RefHost.h"
#include "refcore/OwnWindows.h"

std::string RefHost::LibraryPath(const RefHostOptions& o)
{
    if (!o.privateCopy) return o.dllPath;
    static int counter = 0;
    char tmp[MAX_PATH] = {};
    GetTempPathA(sizeof(tmp), tmp);
    const std::string built = o.dllPath.empty() ? ProgramFolder() + "..\\..\\bin\\Trivasel.dll" : o.dllPath;
    // The loader tells modules apart by path, so a new name for each copy is what gives it statics
    // of its own.
    const std::string copy = std::string(tmp) + "trvk" + std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(++counter) + ".dll";
    CopyFileA(built.c_str(), copy.c_str(), FALSE);
    return copy;
}

RefCoreSetup RefHost::PrepareFolder(const RefHostOptions& o)
{
    // Runs before the core is built: folder_ and the library already exist.
    if (o.keyFiles == RefHostOptions::kSplitKeyFiles) folder_.WriteSplitKeyFiles();
    if (!o.hotkeys.empty()) folder_.WriteFile("list.ini", "[HOTKEY]\r\n" + o.hotkeys);
    if (o.prepareFolder) o.prepareFolder(folder_.Folder());
    RefCoreSetup setup = o.core;
    if (o.iniInFolder && setup.iniPath.empty()) setup.iniPath = folder_.IniPath();
    return setup;
}

// Members are initialised in the order the class declares them: PrepareFolder needs folder_, and
// the plugin needs copyPath_. Reordering the declarations would break this.
RefHost::RefHost(const RefHostOptions& o)
    : folder_(o.tag, o.keyFiles == RefHostOptions::kFixtureKeyFiles),
      copyPath_(o.privateCopy ? LibraryPath(o) : std::string()),
      plugin(o.privateCopy ? copyPath_.c_str() : (o.dllPath.empty() ? nullptr : o.dllPath.c_str())),
      core(PrepareFolder(o)),
      kb(plugin)
{
    if (!plugin.Loaded()) return;
    const bool uiLoaded = ui.Load(plugin.Module());
    core.fillOnQuery = o.fillOnQuery;
    for (size_t k = 0; k < o.candidates.size(); ++k) core.SetListCandidates(k, o.candidates[k]);
    if (o.init) core.Init(plugin);
    if (o.window) {
        if (!uiLoaded) return;
        focus = o.focusVisible ? CreatePlainWindow(o.focusAt.x, o.focusAt.y, 400, 300, WS_POPUP | WS_VISIBLE)
                               : CreatePlainWindow(o.focusAt.x, o.focusAt.y, 400, 300, WS_POPUP, WS_EX_NOACTIVATE);
        window = std::make_unique<CoreWindow>(ui);
        if (!window->Create(0, 0, 50, 30)) return;
        disp.SetWindows(window->hwnd(), focus);
        disp.SetRowOrder({0, 1, 2});
        if (o.windowPos.x != -1 || o.windowPos.y != -1) disp.SetPos(o.windowPos);
    }
    ok_ = true;
}

RefHost::~RefHost()
{
    kb.ReleaseAll();
    kb.Apply();
    // The window is routed to the library's exports, so it goes before the unload; the copy can be
    // deleted only once it is no longer loaded.
    window.reset();
    if (focus) DestroyWindow(focus);
    plugin.Free();
    if (!copyPath_.empty()) DeleteFileA(copyPath_.c_str());
}

int RefHost::Type(const std::string& input)
{
    core.SetInput(input);
    if (plugin.ResetKBInfo) plugin.ResetKBInfo(0);
    disp.SetComp(input);
    disp.SetCandReady(1);
    disp.SetHide(0);
    return ui.SetPropertyUI ? ui.SetPropertyUI(disp.get()) : 0;
}
