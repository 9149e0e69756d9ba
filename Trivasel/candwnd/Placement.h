// Where the candidate window goes: the requested or default position, kept
// inside the work area's right and bottom edges and at non-negative
// coordinates. Computed in 64 bits, so extreme requests cannot overflow.
#pragma once
#include <windows.h>

struct PlacementInput {
    POINT ptDefault{15, 15};        // the focus window's client point (15, 15), on screen
    const POINT* pRequested = nullptr;  // the record's position; null: none
    const RECT* pKeep = nullptr;    // while typing in the own search box: the window's current rectangle
    SIZE size{0, 0};                // the new window size
    RECT work{0, 0, 0, 0};          // the work area
};

// The window's screen rectangle; its size is always the new one.
RECT PlaceRect(const PlacementInput& in);
