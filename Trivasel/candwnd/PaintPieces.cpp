/*
 * Lays a window's size and a skin's margins out as short lists of source and target rectangles,
 * then paints such a list in one pass. The list builders only calculate and touch no device
 * context; BlitPieces is where a list meets GDI. The colour-keyed icon copy works without lists:
 * it cuts the picture down to the target's clip box and composes that part through IconMasks, kept
 * ones when the cache serves the picture and temporary ones otherwise. Two small helpers limit the
 * caret and choose a candidate's colour index.
 */
#include "candwnd/PaintPieces.h"
#include <algorithm>
#include <optional>
#include "candwnd/CandidateWindow.h"

namespace {

// Stored pieces stay packed from out[0]: n moves only when a piece is kept, so callers must go by
// the returned count and not by the array's size.
void Add(BlitPiece* out, int& n, BlitPiece p)
{
    if (p.dw <= 0 || p.dh <= 0)
        return;
    if (p.stretch && (p.sw <= 0 || p.sh <= 0))
        return;
    if (!p.stretch) {
        p.sw = p.dw;
        p.sh = p.dh;
    }
    out[n++] = p;
}

BlitPiece Copy(int dx, int dy, int dw, int dh, int sx, int sy)
{
    return BlitPiece{dx, dy, dw, dh, sx, sy, dw, dh, false};
}

BlitPiece Stretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
{
    return BlitPiece{dx, dy, dw, dh, sx, sy, sw, sh, true};
}

}  // namespace

int FramePieces(const RECT& rc, int c, BlitPiece out[8])
{
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    // For a 100 x 40 rectangle at the origin and c = 8, the top edge starts at x = 8, is 84 wide
    // and is stretched from the strip's cell 1, at source x = 8.
    const int W = R - L, H = B - T;
    int n = 0;
    Add(out, n, Copy(L, T, c, c, 0 * c, 0));
    Add(out, n, Copy(L, B - c, c, c, 5 * c, 0));
    Add(out, n, Copy(R - c, T, c, c, 2 * c, 0));
    Add(out, n, Copy(R - c, B - c, c, c, 7 * c, 0));
    Add(out, n, Stretch(L + c, T, W - 2 * c, c, 1 * c, 0, c, c));
    Add(out, n, Stretch(L + c, B - c, W - 2 * c, c, 6 * c, 0, c, c));
    Add(out, n, Stretch(L, T + c, c, H - 2 * c, 3 * c, 0, c, c));
    Add(out, n, Stretch(R - c, T + c, c, H - 2 * c, 4 * c, 0, c, c));
    return n;
}

int PanelPieces(const RECT& rc, int cy, int nPYBottomGap, int nPYHeight, int nDivLine, BlitPiece out[3])
{
    const int L = rc.left, T = rc.top;
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    int n = 0;
    Add(out, n, Stretch(L + 6, T + 6, W - 12, cy + 12, 0, 0, 6, 17));
    // With H = 100, cy = 16 and a bottom gap of 3 the area starts 25 below the top and is 69 high,
    // ending 6 above the bottom. Each further unit of gap moves both ends down by 2.
    Add(out, n, Stretch(L + 6, T + cy + 2 * nPYBottomGap + 3, W - 12, H - cy - 15, 0, 20, 6, 187));
    // Comes last in the list, so the separator is painted over whatever the two areas cover there.
    Add(out, n, Stretch(L + 6, T + cy + nPYHeight + nDivLine, W - 12, 3, 0, 17, 6, 3));
    return n;
}

int NineSlicePieces(int W, int H, int bw, int bh, int nL, int nT, int nR, int nB, BlitPiece out[9])
{
    int n = 0;
    // A 200 wide window with margins 10 and 20 has a 170 wide middle; a 50 wide picture feeds it
    // from 20 pixels. A zero or negative middle, in the target or the source, makes Add drop the
    // pieces stretched along it.
    const int midW = W - nL - nR, midH = H - nT - nB;
    const int srcMidW = bw - nL - nR, srcMidH = bh - nT - nB;
    Add(out, n, Copy(0, 0, nL, nT, 0, 0));
    Add(out, n, Stretch(0, nT, nL, midH, 0, nT, nL, srcMidH));
    Add(out, n, Copy(0, H - nB, nL, nB, 0, bh - nB));
    Add(out, n, Stretch(nL, 0, midW, nT, nL, 0, srcMidW, nT));
    Add(out, n, Stretch(nL, nT, midW, midH, nL, nT, srcMidW, srcMidH));
    Add(out, n, Stretch(nL, H - nB, midW, nB, nL, bh - nB, srcMidW, nB));
    Add(out, n, Copy(W - nR, 0, nR, nT, bw - nR, 0));
    Add(out, n, Stretch(W - nR, nT, nR, midH, bw - nR, nT, nR, srcMidH));
    Add(out, n, Copy(W - nR, H - nB, nR, nB, bw - nR, bh - nB));
    return n;
}

void BlitPieces(HDC dst, HDC src, const BlitPiece* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (p[i].stretch)
            ::StretchBlt(dst, p[i].dx, p[i].dy, p[i].dw, p[i].dh, src, p[i].sx, p[i].sy, p[i].sw, p[i].sh, SRCCOPY);
        else
            ::BitBlt(dst, p[i].dx, p[i].dy, p[i].dw, p[i].dh, src, p[i].sx, p[i].sy, SRCCOPY);
    }
}

size_t ClampCaret(size_t caret, size_t head, size_t len)
{
    // The lower bound is applied last and so wins if head exceeds len. With head 4 and len 10,
    // caret 2 becomes 4 and caret 12 becomes 10.
    return std::max(head, std::min(caret, len));
}

int CandidateColor(bool bCurrentRow, UINT c, bool bHovered)
{
    if (bHovered)
        return SKINCO_FOCUS;
    if (!bCurrentRow)
        return SKINCO_NOCURCAND;
    return c == 0 ? SKINCO_FIRSTITEM : SKINCO_OTHERITEMS;
}

void CCandidateWindow::DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, short xStart, short yStart,
                                             COLORREF cTransparentColor)
{
    if (!hdc || !hBitmap) return;
    BITMAP bm{};
    if (!::GetObjectA(hBitmap, sizeof(bm), &bm)) return;

    // A skin picture copied to a target in device units comes from its kept
    // context with the masks made at its first copy; anything else gets a
    // context and masks of its own, in the target's mapping mode.
    HDC kept = ::GetMapMode(hdc) == MM_TEXT ? KeptPicture(hBitmap) : nullptr;
    std::optional<ScopedMemDC> scratch;
    if (!kept) {
        scratch.emplace(hdc);
        if (!*scratch) return;
        ::SetMapMode(*scratch, ::GetMapMode(hdc));
    }
    HDC src = kept ? kept : scratch->get();
    // A bitmap can be selected into only one memory context at a time, and the kept context
    // already holds this one, so only a scratch context needs the selection.
    ScopedSelectObject selSrc(kept ? nullptr : src, hBitmap);
    POINT size{bm.bmWidth, bm.bmHeight};
    ::DPtoLP(src, &size, 1);
    if (size.x <= 0 || size.y <= 0) return;

    // Only the part of the picture that lands inside the target's clip box is
    // composed: the result is the same, and an icon of absurd size costs no
    // more than the target it is drawn on.
    RECT pic{xStart, yStart, xStart + size.x, yStart + size.y};
    RECT clip{};
    const int clipKind = ::GetClipBox(hdc, &clip);
    if (clipKind == NULLREGION) return;
    RECT part = pic;
    // When the clip box can't be read, part stays the whole picture. Otherwise a 32 wide picture
    // at x = 10 under a clip starting at 20 gives x = 20, sx = 10 and w = 22.
    if (clipKind != ERROR && !::IntersectRect(&part, &pic, &clip)) return;
    const int sx = part.left - pic.left, sy = part.top - pic.top;
    const int x = part.left, y = part.top;
    const int w = part.right - part.left, h = part.bottom - part.top;

    // Kept masks cover the whole picture, so the visible part is picked out with sx, sy.
    if (kept) {
        if (const IconMasks* masks = m_paintCache.Masks(hBitmap, cTransparentColor))
            masks->Apply(hdc, x, y, w, h, sx, sy);
        return;
    }
    // These masks are built from the visible part alone, so they are applied from their own
    // origin.
    IconMasks masks(src, sx, sy, w, h, cTransparentColor);
    masks.Apply(hdc, x, y, w, h, 0, 0);
}
