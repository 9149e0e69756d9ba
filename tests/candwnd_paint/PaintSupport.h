// Helpers of the window-level tests: a 32-bit top-down DIB section to paint
// into and read pixels from, solid skin pictures made in memory, a plain
// window to measure and paint with.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include "refcore/OwnWindows.h"
#include "winpic/WindowPicture.h"

class Dib {
public:
    Dib(int w, int h, COLORREF fill = RGB(1, 2, 3))
        : w_(w), h_(h)
    {
        bmp_ = CreateTopDownDib(w, h, &bits_);
        dc_ = ::CreateCompatibleDC(nullptr);
        old_ = ::SelectObject(dc_, bmp_);
        Fill(fill);
    }
    ~Dib()
    {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        ::DeleteObject(bmp_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return dc_; }
    int w() const { return w_; }
    int h() const { return h_; }
    void Fill(COLORREF c)
    {
        ::GdiFlush();
        for (int i = 0; i < w_ * h_; ++i)
            bits_[i] = ToDib(c);
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return CLR_INVALID;
        return FromDib(bits_[y * w_ + x]);
    }
    // Pixels of colour c inside r (clipped to the picture).
    int Count(RECT r, COLORREF c) const
    {
        ::GdiFlush();
        int n = 0;
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, h_); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, w_); ++x)
                n += FromDib(bits_[y * w_ + x]) == c;
        return n;
    }
    int CountAll(COLORREF c) const { return Count(RECT{0, 0, w_, h_}, c); }
    // Pixels inside r inked with colour c over background bg: c itself or a
    // blend of the two (smoothed text), at least a quarter of the way to c.
    int Ink(RECT r, COLORREF c, COLORREF bg) const
    {
        ::GdiFlush();
        int n = 0;
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, h_); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, w_); ++x)
                n += IsInk(FromDib(bits_[y * w_ + x]), c, bg);
        return n;
    }
    int InkAll(COLORREF c, COLORREF bg) const { return Ink(RECT{0, 0, w_, h_}, c, bg); }
    static bool IsInk(COLORREF p, COLORREF c, COLORREF bg)
    {
        const int pc[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
        const int cc[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        const int bc[3] = {GetRValue(bg), GetGValue(bg), GetBValue(bg)};
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(cc[i] - bc[i]) > std::abs(cc[k] - bc[k])) k = i;
        if (cc[k] == bc[k]) return p == c;
        const double t = double(pc[k] - bc[k]) / (cc[k] - bc[k]);
        if (t < 0.25 || t > 1.05) return false;
        for (int i = 0; i < 3; ++i)
            if (std::abs(pc[i] - (bc[i] + t * (cc[i] - bc[i]))) > 12) return false;
        return true;
    }
    const uint32_t* bits() const { return bits_; }

    static uint32_t ToDib(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    static COLORREF FromDib(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

private:
    int w_, h_;
    HBITMAP bmp_ = nullptr;
    uint32_t* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A device-independent bitmap whose pixels come from f; the caller owns it.
inline HBITMAP MakePicture(int w, int h, const std::function<COLORREF(int, int)>& f)
{
    uint32_t* p = nullptr;
    HBITMAP b = CreateTopDownDib(w, h, &p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[y * w + x] = Dib::ToDib(f(x, y));
    return b;
}

inline HWND MakePlainWindow(int w, int h, DWORD exStyle = 0)
{
    return CreatePlainWindow(0, 0, w, h, WS_POPUP, exStyle);
}
