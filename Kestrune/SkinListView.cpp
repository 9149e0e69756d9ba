/*
 * Fills the skin chooser with one preview image per skin folder and tells the top-level window
 * what the user picks. FillSkins scans the folders, puts the previews into one image list and then
 * inserts the items that refer to them by number. Afterwards the list's notifications arrive in
 * OnChildNotify: an item change sends the skin's name, and a double click asks for the skin to be
 * applied.
 */
#include "Kestrune/SkinListView.h"
#include "Kestrune/MainFrame.h"
#include "Kestrune/model/SkinChooser.h"
#include "ui/afxrun.h"
#include "afxgdi.h"
#include <cstring>

namespace {
// Pixels of this colour become transparent in the previews.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr char kCaption[] = "Borvane拼音";

// 32-bit pixels, rows top-down.
BITMAPINFO Info32(int w, int h)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height tells GDI that the first row in memory is the top one; a height of 48 is
    // stored as -48.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// A bitmap's pixels as 32-bit values, rows top-down; empty on failure.
std::vector<uint32_t> Pixels32(HBITMAP bmp, int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    BITMAPINFO bi = Info32(w, h);
    ScopedGetDC dc(nullptr);
    // GetDIBits returns the number of rows copied, so anything but h counts as failure.
    if (::GetDIBits(dc, bmp, 0, h, px.data(), &bi, DIB_RGB_COLORS) != h) px.clear();
    return px;
}

// The caller owns the bitmap, which is null on failure. px must hold w * h values.
HBITMAP Bitmap32(const std::vector<uint32_t>& px, int w, int h)
{
    const BITMAPINFO bi = Info32(w, h);
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of 32-bit pixels need no padding, so one copy covers the whole image.
    if (bmp && bits) std::memcpy(bits, px.data(), px.size() * sizeof px[0]);
    return bmp;
}
}  // namespace

BOOL J_SkinListView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Without LVS_SHAREIMAGELISTS: the control's lists are taken back before it goes.
    cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP |
               LVS_AUTOARRANGE;
    return TRUE;
}

// Gives the number of the new image, or -1 when nothing was added.
int J_SkinListView::AddPreview(HBITMAP bmp, SIZE size)
{
    BITMAP bm{};
    if (!::GetObjectA(bmp, sizeof bm, &bm)) return -1;
    if (bm.bmWidth == size.cx && bm.bmHeight == size.cy) return m_imageList.Add(bmp, kTransparent);
    // Another size: the list would take it as several images or none.
    const std::vector<uint32_t> src = Pixels32(bmp, bm.bmWidth, bm.bmHeight);
    if (src.empty()) return -1;
    const std::vector<uint32_t> fitted = FitPreview(src.data(), bm.bmWidth, bm.bmHeight, size.cx, size.cy);
    ScopedBitmap one(Bitmap32(fitted, size.cx, size.cy));
    return one ? m_imageList.Add(one, kTransparent) : -1;
}

int J_SkinListView::FillSkins(const std::string& installDir)
{
    // The control lets go of the list before it is deleted, so it never draws from a destroyed
    // one. Clearing names and items too lets the method run again.
    SetImageList(nullptr, LVSIL_NORMAL);
    m_imageList.DeleteImageList();
    m_arrSkinNames.clear();
    if (m_hWnd) ListView_DeleteAllItems(m_hWnd);

    const std::string skins = installDir + "skin\\";
    std::vector<SkinFolderEntry> entries;
    WIN32_FIND_DATAA fd{};
    HANDLE find = ::FindFirstFileA((skins + "*.*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            SkinFolderEntry e;
            e.strName = fd.cFileName;
            e.bFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (!IsSkinFolderEntry(e)) continue;
            ScopedBitmap bmp(AfxLoadBitmapFile(skins + e.strName + "\\All.bmp"));
            BITMAP bm{};
            if (!bmp || !::GetObjectA(bmp, sizeof bm, &bm)) continue;
            // The first preview that loads sets the size for all: if it is 120 x 80, a later one
            // of 200 x 100 is fitted to 120 x 80.
            if (!m_imageList.GetSafeHandle()) {
                m_sizePreview = SIZE{bm.bmWidth, bm.bmHeight};
                // The search handle must be closed by hand on this early return, as the loop's own
                // close is skipped.
                if (!m_imageList.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 1, 1)) {
                    ::FindClose(find);
                    AfxMessageBox("创建图像列表错误", MB_OK);
                    return 0;
                }
            }
            // every skin listed holds exactly one image, so the image numbers stay in step
            if (AddPreview(bmp, m_sizePreview) < 0) continue;
            // Set before the entry is copied into the list, so ChooserItems sees it.
            e.bPreviewLoads = true;
            entries.push_back(e);
            m_arrSkinNames.push_back(e.strName);
        } while (::FindNextFileA(find, &fd));
        ::FindClose(find);
    }
    if (m_arrSkinNames.empty()) {
        m_imageList.DeleteImageList();
        AfxMessageBox("没有找到皮肤文件", MB_OK, kCaption, m_hWnd);
        return 0;
    }
    const std::vector<ChooserItem> items = ChooserItems(entries);
    SendMessage(WM_SETREDRAW, FALSE);  // one repaint at the end
    for (size_t i = 0; i < items.size(); ++i) InsertItem(static_cast<int>(i), items[i].strName, items[i].nImage);
    // The list is attached only now, when it holds every preview.
    if (m_sizePreview.cx > 0 && m_sizePreview.cy > 0) SetImageList(&m_imageList, LVSIL_NORMAL);
    const PixelSize spacing = ChooserIconSpacing(PixelSize{m_sizePreview.cx, m_sizePreview.cy});
    ListView_SetIconSpacing(m_hWnd, spacing.cx, spacing.cy);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
    return 1;
}

void J_SkinListView::OnItemChanged(const NMLISTVIEW& nm)
{
    // Item -1 stands for a change to all items at once, which names no skin.
    if (nm.iItem < 0) return;
    // The name is a local string. That is enough because SendMessage returns only after the frame
    // has handled it; a posted message would point to freed memory.
    std::string name = GetItemText(nm.iItem, 0);
    if (name.size() > kMaxSkinNameBytes) name.resize(kMaxSkinNameBytes);
    ::SendMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_SELECT_SKIN, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void J_SkinListView::OnDblClk(const NMITEMACTIVATE& nm)
{
    // A double click on empty space has no item. For a real one the click has already selected it
    // and sent its name, so the message below carries none.
    if (nm.iItem < 0) return;
    if (AfxMessageBox("是否立即使用所选择的皮肤?", MB_OKCANCEL, kCaption, m_hWnd) == IDCANCEL) return;
    ::SendMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_SELECT_SKIN, 1, 0);
}

BOOL J_SkinListView::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY) return FALSE;
    // Only the common header may be read until the code is known; the code decides which larger
    // structure lParam points to.
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code == LVN_ITEMCHANGED) {
        OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
    } else if (hdr->code == NM_DBLCLK) {
        OnDblClk(*reinterpret_cast<const NMITEMACTIVATE*>(lParam));
    } else {
        return FALSE;
    }
    *pResult = 0;
    return TRUE;
}
