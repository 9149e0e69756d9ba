// The pieces in which painting copies skin pictures: the frame, the panels
// and the nine-slice bar background, as plain rectangles (the colour-keyed
// copy of icons, CCandidateWindow::DrawTransparentBitmap, is defined with
// them). A piece whose target or source would have no positive width and
// height (a window narrower than the margins) is left out rather than drawn
// mirrored.
#pragma once
#include <windows.h>

struct BlitPiece {
    int dx, dy, dw, dh;  // target
    int sx, sy, sw, sh;  // source (for a copy only sx, sy count; its size is the target's)
    bool stretch;
};

// Frame corners and edges from the frame strip's cells of c x c pixels.
int FramePieces(const RECT& rc, int c, BlitPiece out[8]);
// Composition strip, candidate area and separator from the panel picture;
// cy is the composition text's height.
int PanelPieces(const RECT& rc, int cy, int nPYBottomGap, int nPYHeight, int nDivLine, BlitPiece out[3]);
// The nine pieces of a bw x bh picture over a W x H client area.
int NineSlicePieces(int W, int H, int bw, int bh, int nL, int nT, int nR, int nB, BlitPiece out[9]);

// Copies or stretches the pieces from src to dst (COLORONCOLOR is the caller's).
void BlitPieces(HDC dst, HDC src, const BlitPiece* pieces, int n);

// The caret position clamped into the composition text, never before its
// leading Chinese part.
size_t ClampCaret(size_t caret, size_t head, size_t len);

// The colour index of candidate c of a drawn row.
int CandidateColor(bool bCurrentRow, UINT c, bool bHovered);
