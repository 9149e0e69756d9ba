/*
 * Finds and loads the plug-in DLL, turns its exports into typed function pointers and drops them
 * again. The constructor settles the path, loads the module and fills the pointers through ByName.
 * A failed load leaves the handle null, so Loaded() answers false and the pointers stay null. Free
 * undoes both steps, and the destructor calls it, so the pointers must not be used after either.
 */
#include "refcore/RefPlugin.h"

const char* const RefPlugin::kExportNames[kExportCount] = {
    "LoadUI", "OnLButtonDownUI", "OnLButtonUpUI", "OnMouseMoveUI", "OnPaintUI",
    "OnRButtonUpUI", "OnSizeUI", "SetPropertyUI", "WndProUI", "zemqkb_ImeToAsciiEx",
    "zemqkb_InitCallFuc", "zemqkb_ProcessKey", "zemqkb_ResetKBInfo", "zemqkb_SelectCandClause",
};

std::string ProgramFolder()
{
    char buf[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string s(buf, n);
    size_t slash = s.find_last_of("\\/");
    // The slash is kept so that a file name can be appended directly; a path without one gives an
    // empty string.
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

RefPlugin::RefPlugin(const char* path)
{
    if (path) {
        path_ = path;
        module_ = LoadLibraryA(path);
    } else {
        std::string dir = ProgramFolder();
        for (const char* rel : {"Trivasel.dll", "..\\..\\bin\\Trivasel.dll"}) {
            path_ = dir + rel;
            // The search ends at the first file that exists, even when loading it fails, and path_
            // then names that file.
            if (GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES) {
                module_ = LoadLibraryA(path_.c_str());
                break;
            }
        }
    }
    if (!module_)
        return;
    auto get = [this](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(reinterpret_cast<void*>(ByName(name)));
    };
    get(LoadUI, "LoadUI");
    get(OnLButtonDownUI, "OnLButtonDownUI");
    get(OnLButtonUpUI, "OnLButtonUpUI");
    get(OnMouseMoveUI, "OnMouseMoveUI");
    get(OnPaintUI, "OnPaintUI");
    get(OnRButtonUpUI, "OnRButtonUpUI");
    get(OnSizeUI, "OnSizeUI");
    get(SetPropertyUI, "SetPropertyUI");
    get(WndProUI, "WndProUI");
    get(ImeToAsciiEx, "zemqkb_ImeToAsciiEx");
    get(InitCallFuc, "zemqkb_InitCallFuc");
    get(ProcessKey, "zemqkb_ProcessKey");
    get(ResetKBInfo, "zemqkb_ResetKBInfo");
    get(SelectCandClause, "zemqkb_SelectCandClause");
}

RefPlugin::~RefPlugin()
{
    Free();
}

void RefPlugin::Free()
{
    // Free may run by hand and again from the destructor: the handle is null the second time.
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
    InitCallFuc = nullptr;
    ProcessKey = nullptr;
    ImeToAsciiEx = nullptr;
    SelectCandClause = nullptr;
    ResetKBInfo = nullptr;
    LoadUI = nullptr;
    SetPropertyUI = nullptr;
    WndProUI = nullptr;
    OnPaintUI = nullptr;
    OnSizeUI = nullptr;
    OnLButtonDownUI = nullptr;
    OnLButtonUpUI = nullptr;
    OnMouseMoveUI = nullptr;
    OnRButtonUpUI = nullptr;
}

FARPROC RefPlugin::ByName(const char* name) const
{
    return module_ ? GetProcAddress(module_, name) : nullptr;
}

FARPROC RefPlugin::ByOrdinal(int number) const
{
    return module_ ? GetProcAddress(module_, MAKEINTRESOURCEA(number)) : nullptr;
}
