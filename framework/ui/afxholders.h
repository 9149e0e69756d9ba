// Holders of the handle kinds the frame shell adds: image lists and menus
// loaded from resources (a menu given to a window belongs to the window).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <utility>

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int nInitial, int nGrow)
    {
        DeleteImageList();
        m_h = ImageList_Create(cx, cy, flags, nInitial, nGrow);
        return m_h != nullptr;
    }
    // Every slice of the bitmap's image width becomes one image; -1 on failure.
    int Add(HBITMAP bmp, COLORREF mask) { return m_h ? ImageList_AddMasked(m_h, bmp, mask) : -1; }
    BOOL DeleteImageList() { return m_h ? ImageList_Destroy(std::exchange(m_h, nullptr)) : FALSE; }
    int GetImageCount() const { return m_h ? ImageList_GetImageCount(m_h) : 0; }
    HIMAGELIST GetSafeHandle() const { return m_h; }
    operator HIMAGELIST() const { return m_h; }

private:
    HIMAGELIST m_h = nullptr;
};

class CLoadedMenu {
public:
    CLoadedMenu() = default;
    ~CLoadedMenu() { reset(); }
    CLoadedMenu(const CLoadedMenu&) = delete;
    CLoadedMenu& operator=(const CLoadedMenu&) = delete;

    BOOL Load(HINSTANCE inst, UINT id)
    {
        reset(::LoadMenuA(inst, MAKEINTRESOURCEA(id)));
        return m_h != nullptr;
    }
    HMENU get() const { return m_h; }
    operator HMENU() const { return m_h; }
    HMENU release() { return std::exchange(m_h, nullptr); }
    void reset(HMENU h = nullptr)
    {
        if (m_h && m_h != h) ::DestroyMenu(m_h);
        m_h = h;
    }

private:
    HMENU m_h = nullptr;
};
