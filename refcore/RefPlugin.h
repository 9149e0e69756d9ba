// Loads the real Trivasel.dll and resolves its fourteen exports by name and by
// number (1..14 in the byte order of the names).
#pragma once
#include <windows.h>
#include <string>
#include "zemq_core_abi.h"

class RefPlugin {
public:
    static constexpr int kExportCount = 14;
    static const char* const kExportNames[kExportCount];   // index + 1 = export number

    // path null: "Trivasel.dll" beside the program, else in ..\..\bin\ from it
    // (the build tree's test folders).
    explicit RefPlugin(const char* path = nullptr);
    ~RefPlugin();
    RefPlugin(const RefPlugin&) = delete;
    RefPlugin& operator=(const RefPlugin&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }
    const std::string& Path() const { return path_; }
    FARPROC ByName(const char* name) const;
    FARPROC ByOrdinal(int number) const;
    void Free();

    PFN_zemqkb_InitCallFuc InitCallFuc = nullptr;
    PFN_zemqkb_ProcessKey ProcessKey = nullptr;
    PFN_zemqkb_ImeToAsciiEx ImeToAsciiEx = nullptr;
    PFN_zemqkb_SelectCandClause SelectCandClause = nullptr;
    PFN_zemqkb_ResetKBInfo ResetKBInfo = nullptr;
    PFN_LoadUI LoadUI = nullptr;
    PFN_SetPropertyUI SetPropertyUI = nullptr;
    PFN_WndProUI WndProUI = nullptr;
    PFN_OnPaintUI OnPaintUI = nullptr;
    PFN_OnSizeUI OnSizeUI = nullptr;
    PFN_OnLButtonDownUI OnLButtonDownUI = nullptr;
    PFN_OnLButtonUpUI OnLButtonUpUI = nullptr;
    PFN_OnMouseMoveUI OnMouseMoveUI = nullptr;
    PFN_OnRButtonUpUI OnRButtonUpUI = nullptr;

private:
    HMODULE module_ = nullptr;
    std::string path_;
};

// Folder of the running program, ending in a backslash.
std::string ProgramFolder();
