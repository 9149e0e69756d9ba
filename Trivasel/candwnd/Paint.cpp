// Painting: the whole window is composed in an off-screen buffer and reaches
// the window in one copy. Pens made here are released before the paint
// returns; the buffer and the contexts of the skin's pictures are kept
// between paints (see PaintCache.h); the skin's bitmaps and fonts are only
// borrowed.
#include <algorithm>
#include <iterator>
#include <optional>
#include "candwnd/Arrange.h"
#include "candwnd/CandidateWindow.h"
#include "candwnd/PaintPieces.h"
#include "candwnd/UIProperty.h"

namespace {
const char kSearchHint[] = "输入搜索关键字";
const COLORREF kOutlineColor = RGB(198, 201, 208);

// The context a skin picture is copied from: its kept context or, when none
// can be kept, the given one with the picture selected for the scope.
class PictureSource {
public:
    PictureSource(HDC kept, HDC fallback, HBITMAP hBitmap)
        : m_dc(kept ? kept : fallback), m_sel(kept ? nullptr : fallback, hBitmap)
    {
    }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    ScopedSelectObject m_sel;
};
}  // namespace

void CCandidateWindow::OnPaint(CWnd* pWnd)
{
    if (!pWnd || !pWnd->IsWindow())
        return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    RECT rc{};
    pWnd->GetClientRect(&rc);
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    if (W <= 0 || H <= 0)
        return;

    // The host validates the window itself: this is not a paint structure.
    ScopedGetDC dc(hWnd);
    if (!dc)
        return;
    // The kept buffer may be larger than the window: the window's part is
    // composed in its top-left corner, from black as a new bitmap starts,
    // with the attributes of a new context.
    HDC buf = m_paintCache.Buffer(dc, W, H);
    if (!buf)
        return;
    const RECT client{0, 0, W, H};
    ::SetTextColor(buf, RGB(0, 0, 0));
    ::SetBkColor(buf, RGB(255, 255, 255));
    ::SetBkMode(buf, OPAQUE);
    ::SetStretchBltMode(buf, BLACKONWHITE);

    // A normal skin's frame and panels depend only on the size and the skin:
    // drawn straight into the buffer, or copied from the frame kept for them
    // over the whole window's part, which needs no clearing then.
    const bool frameDrawn = m_nDrawMethod != 1;
    if (frameDrawn) {
        KeptPicture(nullptr);   // lets go of pictures replaced since the last paint
        const CPaintCache::FrameSource frame = m_paintCache.Frame(dc, MakeFrameKey(W, H));
        if (frame.copyFrom) {
            ::BitBlt(buf, 0, 0, W, H, frame.copyFrom, 0, 0, SRCCOPY);
            ::SetStretchBltMode(buf, COLORONCOLOR);   // as drawing the frame leaves it
        } else {
            ::PatBlt(buf, 0, 0, W, H, BLACKNESS);
            DrawFrame(buf, nullptr, pWnd, client);
            if (frame.keepIn)
                ::BitBlt(frame.keepIn, 0, 0, W, H, buf, 0, 0, SRCCOPY);
        }
    } else {
        ::PatBlt(buf, 0, 0, W, H, BLACKNESS);
    }

    POINT ptMouse{};
    ::GetCursorPos(&ptMouse);
    ::ScreenToClient(hWnd, &ptMouse);
    ComposeWindow(buf, nullptr, pWnd, client, ptMouse, frameDrawn);

    ::BitBlt(dc, rc.left, rc.top, W, H, buf, 0, 0, SRCCOPY);
}

void CCandidateWindow::ReleasePaintCache()
{
    m_paintCache.Release();
}

HDC CCandidateWindow::KeptPicture(HBITMAP hBitmap)
{
    HBITMAP skin[SKIN_BITMAP_COUNT + 1];
    std::copy(std::begin(m_hSkinBitmaps), std::end(m_hSkinBitmaps), skin);
    skin[SKIN_BITMAP_COUNT] = m_hBarBackground;
    // Pictures of an earlier skin (or replaced by hand) are let go first.
    m_paintCache.Keep(skin, SKIN_BITMAP_COUNT + 1);
    if (!hBitmap || std::find(std::begin(skin), std::end(skin), hBitmap) == std::end(skin))
        return nullptr;
    return m_paintCache.Picture(hBitmap);
}

void CCandidateWindow::ComposeWindow(HDC hdcBuf, HDC hdcPic, CWnd* pWnd, const RECT& rc, POINT ptMouse,
                                     bool bFrameDrawn)
{
    const HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (m_nDrawMethod != 1) {
        if (!bFrameDrawn)
            DrawFrame(hdcBuf, hdcPic, pWnd, rc);
        const RECT first = m_layout.GetCellRect(0, 0);
        if (!::IsRectEmpty(&first)) {
            const BOOL all = m_pProperty && m_pProperty->bAllRows;
            const int pick = all ? (m_bHorizontal ? SKINBMP_UP : SKINBMP_LEFT)
                                 : (m_bHorizontal ? SKINBMP_DOWN : SKINBMP_RIGHT);
            DrawTransparentBitmap(hdcBuf, m_hSkinBitmaps[pick], short(m_layout.m_ptArrow.x),
                                  short(m_layout.m_ptArrow.y), SKIN_TRANSPARENT);
        }
        if (m_bEditShow)
            DrawTransparentBitmap(hdcBuf, m_hSkinBitmaps[SKINBMP_SEARCH], short(m_layout.m_ptSearch.x + 4),
                                  short(m_layout.m_ptSearch.y), SKIN_TRANSPARENT);
        if (hWnd && HasEditBox(hWnd)) {
            RECT e = MakeRect(m_layout.m_ptEdit, m_layout.m_szEdit);
            DrawRectOutline(pWnd, hdcBuf, e);
            e.left += 3;
            DrawSearchHint(pWnd, hdcBuf, e);
        }
    } else {
        PaintBackground(pWnd, hdcBuf);
    }
    DrawCompositionText(hdcBuf);
    DrawCandidates(hdcBuf, ptMouse);
}

void CCandidateWindow::DrawFrame(HDC hdcBuf, HDC hdcPic, CWnd* /*pWnd*/, const RECT& rc)
{
    ::SetStretchBltMode(hdcBuf, COLORONCOLOR);
    BlitPiece pieces[8];
    if (HBITMAP frame = m_hSkinBitmaps[SKINBMP_FRAME]) {
        PictureSource src(KeptPicture(frame), hdcPic, frame);
        if (src)
            BlitPieces(hdcBuf, src, pieces, FramePieces(rc, m_nFrameCellWidth, pieces));
    }
    if (HBITMAP panels = m_hSkinBitmaps[SKINBMP_PANELS]) {
        PictureSource src(KeptPicture(panels), hdcPic, panels);
        if (src)
            BlitPieces(hdcBuf, src, pieces,
                       PanelPieces(rc, FrameTextHeight(), m_nPYBottomGap, m_nPYHeight, m_nDivLine, pieces));
    }
}

int CCandidateWindow::FrameTextHeight() const
{
    return m_nDrawMethod != 0 ? 16 : m_nFontSize;   // the composition text's measured height
}

FrameKey CCandidateWindow::MakeFrameKey(int W, int H) const
{
    return FrameKey{W, H, m_hSkinBitmaps[SKINBMP_FRAME], m_hSkinBitmaps[SKINBMP_PANELS], FrameTextHeight(),
                    m_nPYBottomGap, m_nPYHeight, m_nDivLine, m_nFrameCellWidth};
}

void CCandidateWindow::PaintBackground(CWnd* pWnd, HDC hdcBuf)
{
    if (!m_hBarBackground && !m_strWndPicturePath.empty())
        m_hBarBackground = static_cast<HBITMAP>(
            ::LoadImageA(nullptr, m_strWndPicturePath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    DrawNineSlice(pWnd, hdcBuf, m_hBarBackground);
}

int CCandidateWindow::DrawNineSlice(CWnd* pWnd, HDC hdc, HBITMAP hBitmap)
{
    if (!hBitmap || !hdc || !pWnd)
        return 1;
    BITMAP bm{};
    if (!::GetObjectA(hBitmap, sizeof(bm), &bm))
        return 1;
    RECT rc{};
    pWnd->GetClientRect(&rc);
    HDC kept = KeptPicture(hBitmap);
    std::optional<ScopedMemDC> scratch;
    if (!kept)
        scratch.emplace(hdc);
    PictureSource src(kept, scratch ? scratch->get() : nullptr, hBitmap);
    if (!src)
        return 1;
    ::SetStretchBltMode(hdc, COLORONCOLOR);
    BlitPiece pieces[9];
    const int n = NineSlicePieces(rc.right - rc.left, rc.bottom - rc.top, bm.bmWidth, bm.bmHeight, m_nLeft, m_nTop,
                                  m_nRight, m_nBottom, pieces);
    BlitPieces(hdc, src, pieces, n);
    return 1;
}

void CCandidateWindow::DrawRectOutline(CWnd* pWnd, HDC hdc, const RECT& rc)
{
    if (!pWnd || !hdc)
        return;
    ScopedPen pen(::CreatePen(PS_SOLID, 1, kOutlineColor));
    if (!pen)
        return;
    ScopedSelectObject sel(hdc, pen);
    ::MoveToEx(hdc, rc.left, rc.top, nullptr);
    ::LineTo(hdc, rc.right, rc.top);
    ::MoveToEx(hdc, rc.left, rc.bottom, nullptr);
    ::LineTo(hdc, rc.right, rc.bottom);
    ::MoveToEx(hdc, rc.left, rc.top, nullptr);
    ::LineTo(hdc, rc.left, rc.bottom);
    ::MoveToEx(hdc, rc.right, rc.top, nullptr);
    ::LineTo(hdc, rc.right, rc.bottom);
}

void CCandidateWindow::DrawSearchHint(CWnd* pWnd, HDC hdc, const RECT& rc)
{
    if (!pWnd || !hdc)
        return;
    ScopedSelectObject font(hdc, m_fontEdit);
    ::SetTextColor(hdc, m_crColors[SKINCO_NOCURCAND]);
    ::SetBkMode(hdc, TRANSPARENT);
    RECT r = rc;
    ::DrawTextA(hdc, kSearchHint, -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP);
}

SIZE CCandidateWindow::DrawTextPart(HDC hdc, const char* text, int len, RECT rc, HFONT hFont)
{
    ScopedSelectObject font(hdc, hFont);
    ::DrawTextA(hdc, text, len, &rc, DT_NOPREFIX | DT_NOCLIP);
    SIZE sz{0, 0};
    if (!::GetTextExtentPoint32A(hdc, text, len, &sz))
        sz = SIZE{0, 0};
    return sz;
}

void CCandidateWindow::DrawCompositionText(HDC hdc)
{
    const char* s = CompText(m_pProperty);
    const size_t len = CompLength(m_pProperty);
    const size_t n = CompositionHeadLength(s, len);
    // A caret the core placed past the text or inside its Chinese part is drawn at the nearest valid place.
    const size_t k = ClampCaret(m_pProperty ? m_pProperty->nCaret : 0, n, len);

    RECT rc = MakeRect(m_layout.m_ptComp, m_layout.m_szComp);
    if (m_nDrawMethod == 1)
        rc.left = m_nPYleftDistance;
    ::SetTextColor(hdc, m_crColors[SKINCO_PY]);
    ::SetBkMode(hdc, TRANSPARENT);
    if (n)
        rc.left += DrawTextPart(hdc, s, int(n), rc, m_nDrawMethod == 0 ? m_fontHz : m_fontEn).cx;
    if (k > n)
        rc.left += DrawTextPart(hdc, s + n, int(k - n), rc, m_fontEn).cx;
    {
        ScopedPen pen(::CreatePen(PS_SOLID, 2, m_crColors[SKINCO_CURSOR]));
        ScopedSelectObject sel(hdc, pen);
        if (pen) {
            ::MoveToEx(hdc, rc.left + 3, rc.top, nullptr);
            ::LineTo(hdc, rc.left + 3, rc.bottom);
        }
    }
    rc.left += 8;
    if (len > k)
        DrawTextPart(hdc, s + k, int(len - k), rc, m_fontEn);
}

void CCandidateWindow::DrawCandidates(HDC hdc, POINT ptMouse)
{
    WORD hit = 0;
    int hoverRow = -1, hoverCol = -1;
    if (HitTest(nullptr, ptMouse, &hit) == HIT_CANDIDATE) {
        hoverRow = hit & 0xFF;
        hoverCol = (hit >> 8) & 0xFF;
    }

    ::SetBkMode(hdc, TRANSPARENT);
    ScopedSelectObject entry(hdc, m_fontHz);
    const CoreU32Seq* order = m_pProperty ? m_pProperty->pRowOrder : nullptr;
    const int maxBottom = m_layout.GetMaxBottom().bottom;

    // The divider picture is copied only in the vertical layout.
    HBITMAP divider = m_bHorizontal ? nullptr : m_hSkinBitmaps[SKINBMP_DIVIDER];
    HDC kept = KeptPicture(divider);
    std::optional<ScopedMemDC> scratch;
    if (divider && !kept)
        scratch.emplace(hdc);
    PictureSource divDC(kept, scratch ? scratch->get() : nullptr, divider);
    if (divDC)
        ::SetStretchBltMode(hdc, COLORONCOLOR);

    const VisibleRows visible{m_vecRows.data(), m_vecRows.size(), m_nWordLibCount, m_nDrawMethod == 1, m_nCurRow,
                              m_nShowRows};
    ForEachVisibleRow(visible, [&](size_t r, UINT d) {
        const std::vector<std::string>* row = m_vecRows[r];

        // A label only for a row whose row-order entry names a known word library.
        if (m_bTag && order && r < order->size() && (*order)[r] < m_vecLibNames.size()) {
            const std::string& name = m_vecLibNames[(*order)[r]];
            RECT head = m_layout.GetRowHeadRect(d);
            ScopedSelectObject tip(hdc, m_fontTip);
            ::SetTextColor(hdc, m_crColors[SKINCO_OTHERITEMS]);
            ::DrawTextA(hdc, name.c_str(), int(name.size()), &head, DT_CENTER);
        }

        if (divDC && d > 0) {
            RECT first = m_layout.GetCellRect(d, 0);
            const int x = first.left - m_nRowHeadGap / 2 - 1;
            const int y = first.top;
            if (maxBottom - y > 0)
                ::StretchBlt(hdc, x, y, 3, maxBottom - y, divDC, 0, 0, 3, 6, SRCCOPY);
        }

        // Only the cells whose candidate still exists: the row may have shrunk since it was laid out.
        const UINT cells = std::min<UINT>(m_layout.GetCellCount(d), UINT(row->size()));
        const bool current = int(r) == m_nCurRow;
        for (UINT c = 0; c < cells; ++c) {
            const bool hovered = int(d) == hoverRow && int(c) == hoverCol;
            ::SetTextColor(hdc, m_crColors[CandidateColor(current, c, hovered)]);
            RECT cell = m_layout.GetCellRect(d, c);
            ::DrawTextA(hdc, (*row)[c].c_str(), int((*row)[c].size()), &cell, 0);
        }

        return true;
    });
}
