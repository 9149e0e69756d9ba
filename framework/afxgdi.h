// GDI holders: the font object of the window classes, and one small RAII type
// per handle kind, each pairing an acquire with its release.
#pragma once
#include <windows.h>
#include <cstddef>
#include <utility>


// GDI objects of the process right now (bitmaps, regions, pens, fonts, DCs,
// whoever made them), for leak checks in tests: GetObjectType over the 16-bit
// handle indices, which under Wine name the live object at that index
// (GetGuiResources answers 0 there).
long AfxLiveGdiObjects();

// Owns at most one font; deletes it when replaced or destroyed.
class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename);
    BOOL CreateFontIndirect(const LOGFONTA* lf);
    BOOL DeleteObject();                       // FALSE when there was no font
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    BOOL Attach(HFONT h);
    HFONT Detach() { return std::exchange(m_hObject, nullptr); }

private:
    HFONT m_hObject = nullptr;
};

// Copies a face name into a LOGFONT face field: at most LF_FACESIZE - 1
// bytes, never splitting a double-byte character, always terminated.
void AfxCopyFaceName(char (&dst)[LF_FACESIZE], const char* src);

// A window's device context, given back with ReleaseDC: by default GetDC
// (the client area; the screen for a null window), with WholeWindow
// GetWindowDC (the frame included).
class ScopedGetDC {
public:
    enum Area { ClientArea, WholeWindow };
    explicit ScopedGetDC(HWND hWnd, Area area = ClientArea)
        : m_hWnd(hWnd), m_hDC(area == WholeWindow ? ::GetWindowDC(hWnd) : ::GetDC(hWnd)) {}
    ~ScopedGetDC() { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC get() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A device context made by CreateCompatibleDC or CreateDC, released with DeleteDC.
class ScopedMemDC {
public:
    explicit ScopedMemDC(HDC hCompatible) : m_hDC(::CreateCompatibleDC(hCompatible)) {}
    ~ScopedMemDC() { if (m_hDC) ::DeleteDC(m_hDC); }
    ScopedMemDC(const ScopedMemDC&) = delete;
    ScopedMemDC& operator=(const ScopedMemDC&) = delete;
    HDC get() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

protected:
    explicit ScopedMemDC(HDC hDC, int) : m_hDC(hDC) {}

private:
    HDC m_hDC;
};

class ScopedCreateDC : public ScopedMemDC {
public:
    explicit ScopedCreateDC(const char* driver) : ScopedMemDC(::CreateDCA(driver, nullptr, nullptr, nullptr), 0) {}
};

// SelectObject, undone at the end of the scope (the previous object is selected back).
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC hDC, HGDIOBJ hObj)
        : m_hDC(hDC), m_hOld(hDC && hObj ? ::SelectObject(hDC, hObj) : nullptr) {}
    ~ScopedSelectObject() { if (m_hOld) ::SelectObject(m_hDC, m_hOld); }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// A GDI object (bitmap, region, pen, brush, font) released with DeleteObject.
// Release() hands the handle on (for example to SetWindowRgn, which takes it).
template <class H>
class ScopedGdiObject {
public:
    explicit ScopedGdiObject(H h = nullptr) : m_h(h) {}
    ~ScopedGdiObject() { reset(); }
    ScopedGdiObject(ScopedGdiObject&& o) noexcept : m_h(o.release()) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& o) noexcept { reset(o.release()); return *this; }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    H get() const { return m_h; }
    operator H() const { return m_h; }
    H release() { return std::exchange(m_h, nullptr); }
    void reset(H h = nullptr)
    {
        if (m_h == h) return;
        if (m_h) ::DeleteObject(m_h);
        m_h = h;
    }

private:
    H m_h;
};
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedRgn = ScopedGdiObject<HRGN>;
using ScopedPen = ScopedGdiObject<HPEN>;

// Deletes the GDI objects that raw handle fields own and clears the fields:
// for the window object's skin objects, which loading fills in place.
template <class H>
void AfxDeleteObject(H& h)
{
    if (h) ::DeleteObject(h);
    h = nullptr;
}
template <class H, size_t N>
void AfxDeleteObjects(H (&hs)[N])
{
    for (H& h : hs) AfxDeleteObject(h);
}

// A window destroyed at the end of the scope.
class ScopedWindow {
public:
    explicit ScopedWindow(HWND h = nullptr) : m_h(h) {}
    ~ScopedWindow() { reset(); }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;
    HWND get() const { return m_h; }
    operator HWND() const { return m_h; }
    HWND release() { return std::exchange(m_h, nullptr); }
    void reset(HWND h = nullptr)
    {
        if (m_h && m_h != h && ::IsWindow(m_h)) ::DestroyWindow(m_h);
        m_h = h;
    }

private:
    HWND m_h;
};
