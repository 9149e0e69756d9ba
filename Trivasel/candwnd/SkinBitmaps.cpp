// Skin bitmaps and corner masks (the colour-keyed copy is with the paint pieces).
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
        ReleasePaintCache();
        AfxDeleteObjects(m_hSkinBitmaps);
        m_strSkinName = DEFAULT_SKIN_NAME;
        if (!loadAll()) return FALSE;
    }
    BuildCornerRegions(&m_hRgnCorner[CORNER_TOPLEFT], &m_hRgnCorner[CORNER_BOTTOMLEFT], &m_hRgnCorner[CORNER_TOPRIGHT],
                       &m_hRgnCorner[CORNER_BOTTOMRIGHT], m_hSkinBitmaps[SKINBMP_FRAME]);
    if (m_hBarBackground) {
        ReleasePaintCache();
        AfxDeleteObject(m_hBarBackground);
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
        AfxDeleteObject(*p);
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
