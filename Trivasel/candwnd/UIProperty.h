// The core's display record, shared byte for byte with the core: its string
// and vector are in the core's standard-library layout and are read only
// through the core-layout views.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "zemq_core_abi.h"

struct UIProperty {
    HWND hWnd;               // the core's composition and candidate window
    HWND hWndFocus;          // the application window that holds the focus
    POINT* pWndPos;          // requested position (screen); the position taken is written back
    uint32_t nCaret;         // caret as a byte index into strComp
    uint8_t reserved28[8];
    uint32_t bAllRows;       // written by the window at every row intake
    CoreString strComp;      // composition text, GBK
    uint64_t nCandReady;     // non-zero: take the engine's rows at this update
    CoreU32Seq* pRowOrder;   // entry i: word-library number shown in engine row i
    uint32_t bHide;          // non-zero: hide the window
};
static_assert(offsetof(UIProperty, hWnd) == 0, "");
static_assert(offsetof(UIProperty, hWndFocus) == 8, "");
static_assert(offsetof(UIProperty, pWndPos) == 16, "");
static_assert(offsetof(UIProperty, nCaret) == 24, "");
static_assert(offsetof(UIProperty, bAllRows) == 36, "");
static_assert(offsetof(UIProperty, strComp) == 40, "");
static_assert(offsetof(UIProperty, strComp) + offsetof(CoreString, u) == 48, "");
static_assert(offsetof(UIProperty, strComp) + offsetof(CoreString, size) == 64, "");
static_assert(offsetof(UIProperty, strComp) + offsetof(CoreString, capacity) == 72, "");
static_assert(offsetof(UIProperty, nCandReady) == 80, "");
static_assert(offsetof(UIProperty, pRowOrder) == 88, "");
static_assert(offsetof(UIProperty, bHide) == 96, "");

// The composition text of a record (empty for none).
inline const char* CompText(const UIProperty* p)
{
    if (!p) return "";
    const char* s = p->strComp.data();
    return s ? s : "";
}
inline size_t CompLength(const UIProperty* p)
{
    return p && p->strComp.data() ? p->strComp.length() : 0;
}
