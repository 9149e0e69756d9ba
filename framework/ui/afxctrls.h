// Thin wrappers of the tree and list view panes, and bitmaps from files for
// their image lists. Notifications reach the panes through the parent's
// reflection (CWnd::OnChildNotify).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "ui/afxholders.h"
#include "ui/afxview.h"

// A bitmap file loaded as a device-independent section; null when the path is
// no regular file, the file is shorter than its headers say, or it is no
// bitmap the system loads. The caller frees it (ScopedBitmap).
HBITMAP AfxLoadBitmapFile(const std::string& path);

class CTreeCtrlView : public CTreeView {
public:
    HTREEITEM InsertItem(const std::string& text, int image, HTREEITEM parent);
    // The whole text of an item, however long.
    std::string GetItemText(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const { return TreeView_GetParent(m_hWnd, item); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return TreeView_GetChild(m_hWnd, item); }
    HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
    HTREEITEM GetSelectedItem() const { return m_hWnd ? TreeView_GetSelection(m_hWnd) : nullptr; }
    BOOL SelectItem(HTREEITEM item) { return TreeView_SelectItem(m_hWnd, item); }
    BOOL Expand(HTREEITEM item) { return TreeView_Expand(m_hWnd, item, TVE_EXPAND); }
    // The tree never destroys its image lists: the holder keeps it.
    void SetImageList(const CImageList& list) { TreeView_SetImageList(m_hWnd, list.GetSafeHandle(), TVSIL_NORMAL); }
};

// A list view pane holding image lists of its own. A list view without
// LVS_SHAREIMAGELISTS destroys the lists it holds when it goes, so each list
// is taken back from the control before its holder frees it, and all of them
// when the window is destroyed.
class CListCtrlView : public CListView {
public:
    // Gives the control list (null: none) as its LVSIL_NORMAL or LVSIL_SMALL list.
    void SetImageList(const CImageList* list, int type);
    int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
    int GetColumnCount() const { return Header_GetItemCount(ListView_GetHeader(m_hWnd)); }
    int GetColumnWidth(int col) const { return ListView_GetColumnWidth(m_hWnd, col); }
    int InsertColumn(int col, const std::string& heading, int width);
    int InsertItem(int row, const std::string& text, int image);
    BOOL SetItemText(int row, int col, const std::string& text);
    // The whole text of a cell, however long.
    std::string GetItemText(int row, int col) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
