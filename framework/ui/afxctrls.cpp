/*
 * Checks bitmap files against their own headers before the system loads them, and moves text in
 * and out of tree and list view controls with their ANSI messages. Inserts lend the caller's
 * string to the control for the duration of the SendMessage call. Both GetItemText methods retry
 * with a buffer four times larger until the text leaves room to spare. The list pane also gives up
 * its image lists at WM_DESTROY, while its window is still attached.
 */
#include "ui/afxctrls.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Upper limit on width times height: 4096 x 4096 is exactly 16777216 and still passes.
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// Whether the file's headers describe pixels that the file holds: the system
// loader reads past the end of a file shorter than its headers claim.
bool BitmapFileComplete(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA fa{};
    // A nonzero high size word means 4 GiB or more; refusing it lets the low word stand for the
    // whole size below.
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa) ||
        (fa.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || fa.nFileSizeHigh)
        return false;
    const uint64_t size = fa.nFileSizeLow;
    HANDLE f = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    unsigned char raw[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)] = {};
    DWORD got = 0;
    const BOOL read = ::ReadFile(f, raw, sizeof raw, &got, nullptr);
    ::CloseHandle(f);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::memcpy(&file, raw, sizeof file);
    // Copied rather than cast, because the info header starts at byte 14 of the buffer, which is
    // not aligned for its 32-bit fields.
    std::memcpy(&info, raw + sizeof file, sizeof info);
    if (!read || got < sizeof file + 12 || file.bfType != 0x4D42 || file.bfOffBits >= size) return false;
    if (got < sizeof raw || info.biSize < sizeof info) return false;  // old core headers are not taken
    // A negative height marks a top-down bitmap. It is widened before negation because the lowest
    // 32-bit value has no positive counterpart.
    const int64_t w = info.biWidth, ht = info.biHeight < 0 ? -int64_t(info.biHeight) : info.biHeight;
    if (w <= 0 || ht <= 0 || w > 32768 || ht > 32768 || w * ht > kMaxPixels) return false;
    const uint64_t pixels = file.bfOffBits;
    if (info.biCompression == BI_RGB || info.biCompression == BI_BITFIELDS) {
        // Rows are padded to 4 bytes: 10 pixels of 24 bits give (240 + 31) / 32 = 8 words, so 32
        // bytes rather than 30. Ten such rows starting at offset 54 need a file of at least 374
        // bytes.
        const uint64_t stride = ((uint64_t(w) * info.biBitCount + 31) / 32) * 4;
        return pixels + stride * uint64_t(ht) <= size;
    }
    // compressed: the stated image size must be in the file
    return info.biSizeImage && pixels + info.biSizeImage <= size;
}
}  // namespace

HBITMAP AfxLoadBitmapFile(const std::string& path)
{
    if (path.empty() || !BitmapFileComplete(path)) return nullptr;
    return static_cast<HBITMAP>(
        ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

HTREEITEM CTreeCtrlView::InsertItem(const std::string& text, int image, HTREEITEM parent)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent ? parent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>(text.c_str());
    // The tree draws a selected item with iSelectedImage, so both are set to keep the picture the
    // same when the selection moves.
    ins.item.iImage = ins.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

std::string CTreeCtrlView::GetItemText(HTREEITEM item) const
{
    for (size_t cap = 256;; cap *= 4) {
        std::vector<char> buf(cap, '\0');
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buf.data();
        tv.cchTextMax = static_cast<int>(cap);
        if (!::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return std::string();
        // Read through tv.pszText, not buf: the control may point the member at text of its own
        // instead of filling the buffer.
        const size_t len = strnlen(tv.pszText, cap);
        // Text that fills the buffer may have been cut, so it is read again: 254 characters are
        // accepted at 256, 255 lead to a retry at 1024. At 64 MiB the loop ends with whatever was
        // read.
        if (len + 1 < cap || cap >= (size_t(1) << 26)) return std::string(tv.pszText, len);
    }
}

void CListCtrlView::SetImageList(const CImageList* list, int type)
{
    if (m_hWnd) ListView_SetImageList(m_hWnd, list ? list->GetSafeHandle() : nullptr, type);
}

int CListCtrlView::InsertColumn(int col, const std::string& heading, int width)
{
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    c.fmt = LVCFMT_LEFT;
    c.cx = width;
    c.pszText = const_cast<char*>(heading.c_str());
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, col, reinterpret_cast<LPARAM>(&c)));
}

int CListCtrlView::InsertItem(int row, const std::string& text, int image)
{
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = row;
    it.iImage = image;
    it.pszText = const_cast<char*>(text.c_str());
    // Use the returned index for later SetItemText calls: a sorting list may place the row
    // elsewhere, and -1 means failure.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrlView::SetItemText(int row, int col, const std::string& text)
{
    LVITEMA it{};
    it.iSubItem = col;
    it.pszText = const_cast<char*>(text.c_str());
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&it)));
}

std::string CListCtrlView::GetItemText(int row, int col) const
{
    for (size_t cap = 256;; cap *= 4) {
        std::vector<char> buf(cap, '\0');
        LVITEMA it{};
        it.iSubItem = col;
        it.pszText = buf.data();
        it.cchTextMax = static_cast<int>(cap);
        const size_t len = static_cast<size_t>(
            ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&it)));
        // The same room-to-spare test as in the tree, but on the length the message returns; a
        // length of 0 ends the loop at once with an empty string.
        if (len + 1 < cap || cap >= (size_t(1) << 26)) return std::string(buf.data(), strnlen(buf.data(), cap));
    }
}

LRESULT CListCtrlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This has to precede the base call, which passes the message on to the control. WM_NCDESTROY
    // would be no substitute, as AfxWndProc handles it without calling WindowProc.
    if (message == WM_DESTROY) {
        SetImageList(nullptr, LVSIL_NORMAL);
        SetImageList(nullptr, LVSIL_SMALL);
        SetImageList(nullptr, LVSIL_STATE);
    }
    return CListView::WindowProc(message, wParam, lParam);
}
