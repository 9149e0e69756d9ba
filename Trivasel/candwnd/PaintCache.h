// What painting keeps between paints so that a paint at an unchanged size
// creates and selects no colour bitmap: each skin picture selected in a memory
// context of its own, the masks of the colour-keyed copy made once per
// picture, and a back buffer that only grows. Everything here belongs to the
// window object and is released before the skin's bitmaps are (skin load,
// unload, destruction); the pixels painted are those of a paint that builds
// everything afresh.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>

// The two masks of the colour-keyed copy of one picture: the mask (white
// where the picture has the transparent colour) and the picture with its
// transparent pixels turned black. Made by the same copies and raster
// operations as a copy that builds them on the spot.
class IconMasks {
public:
    // From w x h pixels of the picture selected in src, starting at (sx, sy).
    IconMasks(HDC src, int sx, int sy, int w, int h, COLORREF transparent);
    ~IconMasks();
    IconMasks(const IconMasks&) = delete;
    IconMasks& operator=(const IconMasks&) = delete;

    bool Ok() const { return m_ok; }
    COLORREF Transparent() const { return m_transparent; }
    // target(x, y, w, h) = (target AND mask) OR masked picture, from (mx, my) of the masks.
    void Apply(HDC target, int x, int y, int w, int h, int mx, int my) const;

private:
    HDC m_maskDC = nullptr, m_pictureDC = nullptr;
    HBITMAP m_mask = nullptr, m_picture = nullptr;
    HGDIOBJ m_maskOld = nullptr, m_pictureOld = nullptr;
    COLORREF m_transparent;
    bool m_ok = false;
};

// A memory context holding a bitmap compatible with another context, of at
// least a given size: rebuilt, larger, only when it is outgrown.
class KeptSurface {
public:
    KeptSurface() = default;
    ~KeptSurface() { Release(); }
    KeptSurface(const KeptSurface&) = delete;
    KeptSurface& operator=(const KeptSurface&) = delete;
    HDC Get(HDC hdc, int w, int h);
    void Release();
    bool Held() const { return m_bmp != nullptr; }
    // Whether Get(.., w, h) would hand out the bitmap held now.
    bool Holds(int w, int h) const { return m_dc && m_bmp && w <= m_w && h <= m_h; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_w = 0, m_h = 0;
};

// What the frame and panels of a normal skin are drawn from: the size, the
// two pictures and the distances.
struct FrameKey {
    int w = 0, h = 0;
    HBITMAP frame = nullptr, panels = nullptr;
    int cy = 0, gap = 0, pyHeight = 0, divLine = 0, cell = 0;
    bool operator==(const FrameKey& o) const
    {
        return w == o.w && h == o.h && frame == o.frame && panels == o.panels && cy == o.cy && gap == o.gap &&
               pyHeight == o.pyHeight && divLine == o.divLine && cell == o.cell;
    }
};

class CPaintCache {
public:
    CPaintCache();
    ~CPaintCache();
    CPaintCache(const CPaintCache&) = delete;
    CPaintCache& operator=(const CPaintCache&) = delete;

    // Forgets every kept picture whose bitmap is not among the n given (the
    // skin's pictures now), and then the drawn frame too: a bitmap replaced
    // behind the cache's back is never painted from a stale context.
    void Keep(const HBITMAP* bitmaps, size_t n);
    // A memory context with the bitmap selected in it (made on first use), or null.
    HDC Picture(HBITMAP hBitmap);
    // The masks of a kept picture for the transparent colour (made on first use), or null.
    const IconMasks* Masks(HBITMAP hBitmap, COLORREF transparent);
    // A memory context holding a bitmap compatible with hdc of at least w x h
    // pixels; rebuilt, larger, only when the window outgrows it.
    HDC Buffer(HDC hdc, int w, int h) { return m_buffer.Get(hdc, w, h); }
    // Where a paint gets the frame and panels drawn for key (as on a new
    // black bitmap): copied from the kept frame (copyFrom), or drawn anew
    // and then, when key is worth keeping, copied into keepIn (both top-left
    // key.w x key.h pixels). A frame is kept when its key is drawn anew a
    // second time running: typing that resizes the window at most keys would
    // otherwise copy every frame back for nothing. The kept frame stays until
    // another is kept or the window outgrows its surface.
    struct FrameSource {
        HDC copyFrom = nullptr;
        HDC keepIn = nullptr;
    };
    FrameSource Frame(HDC hdc, const FrameKey& key);
    // Every kept context, mask and buffer; the skin's bitmaps are not touched.
    void Release();
    // Kept pictures, masks and buffers (for the leak checks of the tests).
    size_t KeptObjects() const;

private:
    struct Kept;
    Kept* Find(HBITMAP hBitmap);
    std::vector<std::unique_ptr<Kept>> m_kept;
    KeptSurface m_buffer;
    KeptSurface m_frame;
    FrameKey m_frameKey;           // what m_frame holds, when m_frameValid
    bool m_frameValid = false;
    FrameKey m_drawnKey;           // the key last drawn anew, when m_drawnValid
    bool m_drawnValid = false;
};
