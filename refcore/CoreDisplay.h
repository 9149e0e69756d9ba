// The core's display record as the core keeps it: one UIProperty in the
// core's layout, with the window position, the composition text and the row
// order it points to, all owned here and alive as long as this object.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "refcore/CoreLayout.h"
#include "Trivasel/candwnd/UIProperty.h"

class CoreDisplay {
public:
    CoreDisplay();
    CoreDisplay(const CoreDisplay&) = delete;
    CoreDisplay& operator=(const CoreDisplay&) = delete;

    UIProperty* get() { return &prop_; }

    void SetWindows(HWND hWnd, HWND hWndFocus);
    // The composition text (GBK) and the caret as a byte index into it.
    void SetComp(const std::string& text, uint32_t caret);
    void SetComp(const std::string& text) { SetComp(text, uint32_t(text.size())); }
    std::string Comp() const { return CoreText(prop_.strComp); }
    void SetCandReady(uint64_t ready) { prop_.nCandReady = ready; }
    void SetHide(uint32_t hide) { prop_.bHide = hide; }
    // The requested position; the window writes the position taken back into it.
    void SetPos(POINT pt);
    POINT Pos() const { return pos_; }
    void SetPosNull() { prop_.pWndPos = nullptr; }
    void SetRowOrder(const std::vector<uint32_t>& order);
    std::vector<uint32_t> RowOrder() const;
    void SetRowOrderNull() { prop_.pRowOrder = nullptr; }

private:
    UIProperty prop_{};
    POINT pos_{-1, -1};
    CoreStore compStore_;
    CoreStore orderStore_;
    CoreU32Seq order_{};
};
