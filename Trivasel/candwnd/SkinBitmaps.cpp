// Skin bitmaps, corner masks, window shape and the colour-keyed copy.
#include "CandidateWindow.h"

namespace {
// The masks are placed on the window with the fixed frame cell size.
constexpr int kCornerOffset = 6;
}  // namespace

HBITMAP CCandidateWindow::LoadSkinBitmap(const CString& strFileName)
{
    const CString path = m_strInstallDir + "skin\\" + m_strSkinName + strFileName;
    return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

BOOL CCandidateWindow::LoadSkinBitmaps()
{
    auto loadAll = [this]() {
        for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
            m_hSkinBitmaps[i] = LoadSkinBitmap(g_strSkinBitmaps[i]);
            if (!m_hSkinBitmaps[i]) return false;
        }
        return true;
    };
    if (!loadAll()) {
        for (HBITMAP& h : m_hSkinBitmaps)
            if (h) {
                ::DeleteObject(h);
                h = nullptr;
            }
        m_strSkinName = DEFAULT_SKIN_NAME;
        if (!loadAll()) return FALSE;
    }
    BuildCornerRegions(&m_hRgnCorner[CORNER_TOPLEFT], &m_hRgnCorner[CORNER_BOTTOMLEFT], &m_hRgnCorner[CORNER_TOPRIGHT],
                       &m_hRgnCorner[CORNER_BOTTOMRIGHT], m_hSkinBitmaps[SKINBMP_FRAME]);
    if (m_hBarBackground) {
        ::DeleteObject(m_hBarBackground);
        m_hBarBackground = nullptr;
    }
    return TRUE;
}

void CCandidateWindow::BuildCornerRegions(HRGN* phTopLeft, HRGN* phBottomLeft, HRGN* phTopRight,
                                          HRGN* phBottomRight, HBITMAP hFrame)
{
    // Scan order: the frame's four quarters hold, in turn, the top-left,
    // top-right, bottom-left and bottom-right corner cells.
    HRGN* masks[4] = {phTopLeft, phTopRight, phBottomLeft, phBottomRight};
    for (HRGN* p : masks) {
        if (*p) ::DeleteObject(*p);
        *p = ::CreateRectRgn(0, 0, 0, 0);
    }
    BITMAP bm{};
    if (!hFrame || !::GetObjectA(hFrame, sizeof(bm), &bm)) return;
    const int W = bm.bmWidth, H = bm.bmHeight;

    ScopedMemDC dc(nullptr);
    if (!dc) return;
    {
        ScopedSelectObject sel(dc, hFrame);
        const int q = W / 4;
        for (int k = 0; k < 4; ++k)
            for (int x = k * q; x < (k + 1) * q; ++x)
                for (int y = 0; y < H; ++y)
                    if (::GetPixel(dc, x, y) == SKIN_TRANSPARENT) {
                        ScopedRgn px(::CreateRectRgn(x, y, x + 1, y + 1));
                        ::CombineRgn(*masks[k], *masks[k], px, RGN_OR);
                    }
    }
    const int e = W / 8;
    ::OffsetRgn(*phTopRight, -2 * e, 0);
    ::OffsetRgn(*phBottomLeft, -5 * e, 0);
    ::OffsetRgn(*phBottomRight, -7 * e, 0);
}

void CCandidateWindow::ApplyWindowRegion(CWnd* pWnd)
{
    if (!pWnd || !pWnd->IsWindow()) return;
    RECT rc{};
    pWnd->GetClientRect(&rc);

    if (m_hRgnWork) ::DeleteObject(m_hRgnWork);
    m_hRgnWork = ::CreateRectRgnIndirect(&rc);
    if (!m_hRgnWork) return;
    const POINT offsets[4] = {
        {0, 0},                                                   // top-left
        {0, rc.bottom - kCornerOffset},                           // bottom-left
        {rc.right - kCornerOffset, 0},                            // top-right
        {rc.right - kCornerOffset, rc.bottom - kCornerOffset},    // bottom-right
    };
    for (int i = 0; i < 4; ++i) {
        if (!m_hRgnCorner[i]) continue;
        ScopedRgn moved(::CreateRectRgn(0, 0, 0, 0));
        ::CombineRgn(moved, m_hRgnCorner[i], nullptr, RGN_COPY);
        ::OffsetRgn(moved, offsets[i].x, offsets[i].y);
        ::CombineRgn(m_hRgnWork, m_hRgnWork, moved, RGN_DIFF);
    }
    // From here on the window owns the region.
    if (!pWnd->SetWindowRgn(m_hRgnWork, TRUE)) ::DeleteObject(m_hRgnWork);
    m_hRgnWork = nullptr;
}

void CCandidateWindow::OnSize(CWnd* pWnd, UINT, int, int)
{
    ApplyWindowRegion(pWnd);
    if (pWnd && IsEditActive(pWnd->GetSafeHwnd())) ExcludeEditRegion(pWnd);
}

void CCandidateWindow::DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, short xStart, short yStart,
                                             COLORREF cTransparentColor)
{
    if (!hdc || !hBitmap) return;
    BITMAP bm{};
    if (!::GetObjectA(hBitmap, sizeof(bm), &bm)) return;

    ScopedMemDC src(hdc);
    if (!src) return;
    ScopedSelectObject selSrc(src, hBitmap);
    ::SetMapMode(src, ::GetMapMode(hdc));
    POINT size{bm.bmWidth, bm.bmHeight};
    ::DPtoLP(src, &size, 1);
    const int w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return;

    ScopedMemDC back(hdc), obj(hdc), mem(hdc), save(hdc);
    ScopedBitmap bmBack(::CreateBitmap(w, h, 1, 1, nullptr));   // inverse mask
    ScopedBitmap bmObj(::CreateBitmap(w, h, 1, 1, nullptr));    // mask
    ScopedBitmap bmMem(::CreateCompatibleBitmap(hdc, w, h));    // composition
    ScopedBitmap bmSave(::CreateCompatibleBitmap(hdc, w, h));   // saved source
    if (!back || !obj || !mem || !save || !bmBack || !bmObj || !bmMem || !bmSave) return;
    ScopedSelectObject selBack(back, bmBack), selObj(obj, bmObj), selMem(mem, bmMem), selSave(save, bmSave);
    ::SetMapMode(mem, ::GetMapMode(hdc));

    ::BitBlt(save, 0, 0, w, h, src, 0, 0, SRCCOPY);

    COLORREF oldBk = ::SetBkColor(src, cTransparentColor);
    ::BitBlt(obj, 0, 0, w, h, src, 0, 0, SRCCOPY);      // transparent pixels become white
    ::SetBkColor(src, oldBk);

    ::BitBlt(back, 0, 0, w, h, obj, 0, 0, NOTSRCCOPY);
    ::BitBlt(mem, 0, 0, w, h, hdc, xStart, yStart, SRCCOPY);
    ::BitBlt(mem, 0, 0, w, h, obj, 0, 0, SRCAND);
    ::BitBlt(src, 0, 0, w, h, back, 0, 0, SRCAND);
    ::BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCPAINT);
    ::BitBlt(hdc, xStart, yStart, w, h, mem, 0, 0, SRCCOPY);
    ::BitBlt(src, 0, 0, w, h, save, 0, 0, SRCCOPY);
}
