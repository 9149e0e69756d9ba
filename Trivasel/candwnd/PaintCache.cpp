#include "candwnd/PaintCache.h"
#include <algorithm>

IconMasks::IconMasks(HDC src, int sx, int sy, int w, int h, COLORREF transparent) : m_transparent(transparent)
{
    if (!src || w <= 0 || h <= 0)
        return;
    m_maskDC = ::CreateCompatibleDC(src);
    m_pictureDC = ::CreateCompatibleDC(src);
    m_mask = ::CreateBitmap(w, h, 1, 1, nullptr);
    m_picture = ::CreateCompatibleBitmap(src, w, h);   // the picture's own format
    if (!m_maskDC || !m_pictureDC || !m_mask || !m_picture)
        return;
    m_maskOld = ::SelectObject(m_maskDC, m_mask);
    m_pictureOld = ::SelectObject(m_pictureDC, m_picture);
    if (!m_maskOld || !m_pictureOld)
        return;

    HDC invDC = ::CreateCompatibleDC(src);
    HBITMAP inv = ::CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ invOld = invDC && inv ? ::SelectObject(invDC, inv) : nullptr;
    if (invOld) {
        // Pixels of the transparent colour become white in the mask.
        const COLORREF oldBk = ::SetBkColor(src, transparent);
        ::BitBlt(m_maskDC, 0, 0, w, h, src, sx, sy, SRCCOPY);
        ::SetBkColor(src, oldBk);
        ::BitBlt(invDC, 0, 0, w, h, m_maskDC, 0, 0, NOTSRCCOPY);
        // The picture with its transparent pixels black (the copy of its own
        // pixels that the AND turns, leaving the picture itself untouched).
        ::BitBlt(m_pictureDC, 0, 0, w, h, src, sx, sy, SRCCOPY);
        ::BitBlt(m_pictureDC, 0, 0, w, h, invDC, 0, 0, SRCAND);
        ::SelectObject(invDC, invOld);
        m_ok = true;
    }
    if (inv)
        ::DeleteObject(inv);
    if (invDC)
        ::DeleteDC(invDC);
}

IconMasks::~IconMasks()
{
    if (m_maskOld)
        ::SelectObject(m_maskDC, m_maskOld);
    if (m_pictureOld)
        ::SelectObject(m_pictureDC, m_pictureOld);
    if (m_mask)
        ::DeleteObject(m_mask);
    if (m_picture)
        ::DeleteObject(m_picture);
    if (m_maskDC)
        ::DeleteDC(m_maskDC);
    if (m_pictureDC)
        ::DeleteDC(m_pictureDC);
}

void IconMasks::Apply(HDC target, int x, int y, int w, int h, int mx, int my) const
{
    if (!m_ok)
        return;
    // The monochrome mask reaches a colour target through the target's text
    // and background colours: black and white, as in a fresh context.
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBk = ::SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, x, y, w, h, m_maskDC, mx, my, SRCAND);       // opaque pixels turn black
    ::BitBlt(target, x, y, w, h, m_pictureDC, mx, my, SRCPAINT);  // the picture's opaque pixels
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBk);
}

struct CPaintCache::Kept {
    HBITMAP bmp = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    std::unique_ptr<IconMasks> masks;

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept()
    {
        masks.reset();
        if (old)
            ::SelectObject(dc, old);
        if (dc)
            ::DeleteDC(dc);
    }
};

CPaintCache::CPaintCache() = default;

CPaintCache::~CPaintCache()
{
    Release();
}

void CPaintCache::Keep(const HBITMAP* bitmaps, size_t n)
{
    const size_t before = m_kept.size();
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [&](const std::unique_ptr<Kept>& k) {
                                    return std::find(bitmaps, bitmaps + n, k->bmp) == bitmaps + n;
                                }),
                 m_kept.end());
    // A let-go picture's handle may come back as another picture's.
    if (m_kept.size() != before)
        m_frameValid = m_drawnValid = false;
}

CPaintCache::Kept* CPaintCache::Find(HBITMAP hBitmap)
{
    for (auto& k : m_kept)
        if (k->bmp == hBitmap)
            return k.get();
    return nullptr;
}

HDC CPaintCache::Picture(HBITMAP hBitmap)
{
    if (!hBitmap)
        return nullptr;
    if (Kept* k = Find(hBitmap))
        return k->dc;
    auto k = std::make_unique<Kept>();
    k->bmp = hBitmap;
    k->dc = ::CreateCompatibleDC(nullptr);
    if (!k->dc)
        return nullptr;
    k->old = ::SelectObject(k->dc, hBitmap);
    if (!k->old)
        return nullptr;   // not a bitmap, or selected elsewhere
    m_kept.push_back(std::move(k));
    return m_kept.back()->dc;
}

const IconMasks* CPaintCache::Masks(HBITMAP hBitmap, COLORREF transparent)
{
    if (!Picture(hBitmap))
        return nullptr;
    Kept* k = Find(hBitmap);
    if (!k->masks || k->masks->Transparent() != transparent) {
        BITMAP bm{};
        if (!::GetObjectA(hBitmap, sizeof(bm), &bm))
            return nullptr;
        k->masks = std::make_unique<IconMasks>(k->dc, 0, 0, bm.bmWidth, bm.bmHeight, transparent);
    }
    return k->masks->Ok() ? k->masks.get() : nullptr;
}

HDC KeptSurface::Get(HDC hdc, int w, int h)
{
    if (Holds(w, h))
        return m_dc;
    // Some room to grow, so that typing that widens the window a little at a
    // time does not rebuild it at every key.
    const int nw = std::max(m_w, (w + 63) / 64 * 64), nh = std::max(m_h, (h + 31) / 32 * 32);
    if (!m_dc) {
        m_dc = ::CreateCompatibleDC(hdc);
        if (!m_dc)
            return nullptr;
    }
    HBITMAP grown = ::CreateCompatibleBitmap(hdc, nw, nh);
    if (!grown)
        return nullptr;
    HGDIOBJ prev = ::SelectObject(m_dc, grown);
    if (!prev) {
        ::DeleteObject(grown);
        return nullptr;
    }
    if (m_bmp)
        ::DeleteObject(m_bmp);   // prev is the outgrown bitmap
    else
        m_old = prev;
    m_bmp = grown;
    m_w = nw;
    m_h = nh;
    return m_dc;
}

void KeptSurface::Release()
{
    if (m_dc) {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bmp)
        ::DeleteObject(m_bmp);
    m_dc = nullptr;
    m_bmp = nullptr;
    m_old = nullptr;
    m_w = m_h = 0;
}

CPaintCache::FrameSource CPaintCache::Frame(HDC hdc, const FrameKey& key)
{
    // The surface is made (or grown) at the first paint of a size, kept or not.
    if (!m_frame.Holds(key.w, key.h))
        m_frameValid = false;   // a rebuilt surface holds nothing
    HDC dc = m_frame.Get(hdc, key.w, key.h);
    if (!dc) {
        m_frameValid = false;
        return FrameSource{};
    }
    if (m_frameValid && m_frameKey == key)
        return FrameSource{dc, nullptr};
    const bool again = m_drawnValid && m_drawnKey == key;
    m_drawnKey = key;
    m_drawnValid = true;
    if (!again)
        return FrameSource{};
    m_frameKey = key;
    m_frameValid = true;
    return FrameSource{nullptr, dc};
}

void CPaintCache::Release()
{
    m_kept.clear();
    m_buffer.Release();
    m_frame.Release();
    m_frameValid = m_drawnValid = false;
}

size_t CPaintCache::KeptObjects() const
{
    size_t n = (m_buffer.Held() ? 1 : 0) + (m_frame.Held() ? 1 : 0);
    for (const auto& k : m_kept)
        n += 1 + (k->masks ? 1 : 0);
    return n;
}
