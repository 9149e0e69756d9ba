/*
 * Fills one display record whose pointers lead to members of the same object; a new text or row
 * order clears its store first, so pointers into the earlier heap blocks end with that call.
 */
#include "refcore/CoreDisplay.h"
#include <cstring>

CoreDisplay::CoreDisplay()
{
    // The bytes this system never reads carry the junk pattern, as the core's would.
    std::memset(&prop_, kCoreJunkByte, sizeof prop_);
    prop_.hWnd = nullptr;
    prop_.hWndFocus = nullptr;
    prop_.pWndPos = &pos_;
    prop_.nCaret = 0;
    prop_.bAllRows = 0;
    prop_.nCandReady = 1;
    prop_.bHide = 0;
    MakeCoreString(prop_.strComp, std::string(), compStore_);
    MakeCoreU32s(order_, {}, orderStore_);
    prop_.pRowOrder = &order_;
}

void CoreDisplay::SetWindows(HWND hWnd, HWND hWndFocus)
{
    prop_.hWnd = hWnd;
    prop_.hWndFocus = hWndFocus;
}

void CoreDisplay::SetComp(const std::string& text, uint32_t caret)
{
    compStore_.Clear();
    MakeCoreString(prop_.strComp, text, compStore_);
    prop_.nCaret = caret;
}

void CoreDisplay::SetPos(POINT pt)
{
    pos_ = pt;
    // Set again because SetPosNull may have cleared it.
    prop_.pWndPos = &pos_;
}

void CoreDisplay::SetRowOrder(const std::vector<uint32_t>& order)
{
    orderStore_.Clear();
    MakeCoreU32s(order_, order, orderStore_);
    prop_.pRowOrder = &order_;
}

// Reads the member, so the order is returned even after SetRowOrderNull.
std::vector<uint32_t> CoreDisplay::RowOrder() const
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < order_.size(); ++i)
        out.push_back(order_[i]);
    return out;
}
