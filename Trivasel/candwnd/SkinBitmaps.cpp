// Skin bitmaps, corner masks and the colour-keyed copy.
#include "candwnd/CandidateWindow.h"
#include <cstdint>
#include <cstring>
#include <vector>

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

namespace {
// Rows of the frame read per GetDIBits call: bounds the pixel buffer for a
// picture of any height.
constexpr int kScanBandPixels = 1 << 20;

// Adds the rectangles to rgn (rectangles in y, then x order).
void AddRects(HRGN rgn, const std::vector<RECT>& rects)
{
    if (rects.empty()) return;
    std::vector<char> buf(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buf.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bound = rects.front();
    for (const RECT& r : rects) {
        if (r.left < bound.left) bound.left = r.left;
        if (r.right > bound.right) bound.right = r.right;
        if (r.bottom > bound.bottom) bound.bottom = r.bottom;
    }
    data->rdh.rcBound = bound;
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    ScopedRgn part(::ExtCreateRegion(nullptr, static_cast<DWORD>(buf.size()), data));
    if (part) ::CombineRgn(rgn, rgn, part, RGN_OR);
}
}  // namespace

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
    const int q = W / 4;
    if (q <= 0 || H <= 0) return;

    // The pixels are read a band of rows at a time and the magenta runs of
    // each row become one rectangle each: a picture of any size (a damaged or
    // compressed file may claim millions of pixels) is scanned in linear time,
    // with the same masks as a pixel-by-pixel test.
    ScopedMemDC dc(nullptr);
    if (!dc) return;
    const int scanW = 4 * q;
    const int bandRows = scanW >= kScanBandPixels ? 1 : kScanBandPixels / scanW;
    std::vector<uint32_t> px;
    std::vector<RECT> rects[4];
    for (int top = 0; top < H; top += bandRows) {
        const int rows = H - top < bandRows ? H - top : bandRows;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = W;
        bi.bmiHeader.biHeight = H;   // bottom-up: scan line 0 is the picture's last row
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        px.assign(size_t(W) * rows, 0);
        if (::GetDIBits(dc, hFrame, static_cast<UINT>(H - top - rows), static_cast<UINT>(rows), px.data(), &bi,
                        DIB_RGB_COLORS) != rows)
            return;
        for (auto& r : rects) r.clear();
        for (int y = 0; y < rows; ++y) {
            const uint32_t* line = px.data() + size_t(rows - 1 - y) * W;
            for (int k = 0; k < 4; ++k) {
                for (int x = k * q; x < (k + 1) * q;) {
                    if ((line[x] & 0xFFFFFF) != 0xFF00FF) {   // 0x00RRGGBB: magenta reads the same
                        ++x;
                        continue;
                    }
                    const int start = x;
                    while (x < (k + 1) * q && (line[x] & 0xFFFFFF) == 0xFF00FF) ++x;
                    rects[k].push_back(RECT{start, top + y, x, top + y + 1});
                }
            }
        }
        for (int k = 0; k < 4; ++k) AddRects(*masks[k], rects[k]);
    }
    const int e = W / 8;
    ::OffsetRgn(*phTopRight, -2 * e, 0);
    ::OffsetRgn(*phBottomLeft, -5 * e, 0);
    ::OffsetRgn(*phBottomRight, -7 * e, 0);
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
    if (size.x <= 0 || size.y <= 0) return;

    // Only the part of the picture that lands inside the target's clip box is
    // composed: the result is the same, and an icon of absurd size costs no
    // more than the target it is drawn on.
    RECT pic{xStart, yStart, xStart + size.x, yStart + size.y};
    RECT clip{};
    const int clipKind = ::GetClipBox(hdc, &clip);
    if (clipKind == NULLREGION) return;
    RECT part = pic;
    if (clipKind != ERROR && !::IntersectRect(&part, &pic, &clip)) return;
    const int sx = part.left - pic.left, sy = part.top - pic.top;
    const int x = part.left, y = part.top;
    const int w = part.right - part.left, h = part.bottom - part.top;

    ScopedMemDC back(hdc), obj(hdc), mem(hdc), save(hdc);
    ScopedBitmap bmBack(::CreateBitmap(w, h, 1, 1, nullptr));   // inverse mask
    ScopedBitmap bmObj(::CreateBitmap(w, h, 1, 1, nullptr));    // mask
    ScopedBitmap bmMem(::CreateCompatibleBitmap(hdc, w, h));    // composition
    ScopedBitmap bmSave(::CreateCompatibleBitmap(hdc, w, h));   // saved source
    if (!back || !obj || !mem || !save || !bmBack || !bmObj || !bmMem || !bmSave) return;
    ScopedSelectObject selBack(back, bmBack), selObj(obj, bmObj), selMem(mem, bmMem), selSave(save, bmSave);
    ::SetMapMode(mem, ::GetMapMode(hdc));

    ::BitBlt(save, 0, 0, w, h, src, sx, sy, SRCCOPY);

    COLORREF oldBk = ::SetBkColor(src, cTransparentColor);
    ::BitBlt(obj, 0, 0, w, h, src, sx, sy, SRCCOPY);      // transparent pixels become white
    ::SetBkColor(src, oldBk);

    ::BitBlt(back, 0, 0, w, h, obj, 0, 0, NOTSRCCOPY);
    ::BitBlt(mem, 0, 0, w, h, hdc, x, y, SRCCOPY);
    ::BitBlt(mem, 0, 0, w, h, obj, 0, 0, SRCAND);
    ::BitBlt(src, sx, sy, w, h, back, 0, 0, SRCAND);
    ::BitBlt(mem, 0, 0, w, h, src, sx, sy, SRCPAINT);
    ::BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    ::BitBlt(src, sx, sy, w, h, save, 0, 0, SRCCOPY);
}
