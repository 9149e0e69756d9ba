/*
 * Shows the page list as a tree and reports the selected page to the frame. InitTree needs
 * m_pAttribData and m_nCurPage set beforehand; it builds the items, opens the top levels and
 * selects the start page. Each change of selection then arrives twice: OnSelChanging offers to
 * save the page being left, and OnSelChanged works out the new page index and sends it on.
 */
#include "Kestrune/TreeView.h"
#include "Kestrune/KestruneDoc.h"
#include "Kestrune/MainFrame.h"
#include "Kestrune/model/AttribData.h"
#include "Kestrune/model/PageTree.h"
#include "Kestrune/res/resource.h"
#include "ui/afxrun.h"
#include "afxgdi.h"
#include <vector>

namespace {
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr char kCaption[] = "Borvane拼音";
}  // namespace

BOOL J_TreeView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
    return CTreeView::PreCreateWindow(cs);
}

bool J_TreeView::LoadIconStrip(const std::string& path, CImageList& list)
{
    if (path.empty()) return false;
    ScopedBitmap bmp(AfxLoadBitmapFile(path));
    if (!bmp) return false;
    BITMAP bm{};
    if (!::GetObjectA(bmp, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    // Icons are square with the strip's height as their side, so a strip of 160 x 16 holds ten.
    if (!list.Create(bm.bmHeight, bm.bmHeight, ILC_COLOR16 | ILC_MASK, 1, 1)) return false;
    list.Add(bmp, kTransparent);
    return true;
}

void J_TreeView::InitTree(const std::string& iconStripPath, const std::string&)
{
    if (LoadIconStrip(iconStripPath, m_imageList)) SetImageList(m_imageList);
    BuildTree();
    ExpandTop();
    // Comes last, so the start page replaces the first child that ExpandTop selected.
    if (m_hStartItem) SelectItem(m_hStartItem);
}

void J_TreeView::BuildTree()
{
    if (!m_pAttribData || m_pAttribData->vecPages.empty()) return;
    const std::vector<PageTreeItem> items = BuildPageTree(m_pAttribData->vecPages);
    std::vector<HTREEITEM> handles(items.size(), nullptr);
    // one repaint at the end, not one per item: a page list may be long
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        // A parent has to stand before its children in the list, since its handle is read here. A
        // negative parent makes a top-level item.
        const int parent = items[i].nParent;
        handles[i] = InsertItem(items[i].strText, items[i].nImage, parent >= 0 ? handles[parent] : nullptr);
        // The handle is kept now because the selection in ExpandTop runs OnSelChanged, which
        // overwrites m_nCurPage.
        if (static_cast<int>(i) == m_nCurPage) m_hStartItem = handles[i];
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    Invalidate();
}

void J_TreeView::ExpandTop()
{
    HTREEITEM root = GetRootItem();
    if (!root) return;
    Expand(root);
    if (HTREEITEM child = GetChildItem(root)) {
        Expand(child);
        SelectItem(child);
    }
}

int J_TreeView::GetSelectedPageIndex() const
{
    HTREEITEM item = GetSelectedItem();
    if (!item) return -1;
    const std::string text = GetItemText(item);
    // The page is found by its text together with its depth: the root has 0 ancestors, its
    // children 1. No selection gives -1.
    int ancestors = 0;
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p)) ++ancestors;
    if (!m_pAttribData) return -1;
    return PageIndexOfItem(m_pAttribData->vecPages, text, ancestors);
}

void J_TreeView::OnSelChanged()
{
    m_nCurPage = GetSelectedPageIndex();
    HTREEITEM item = GetSelectedItem();
    if (item && GetChildItem(item)) Expand(item);
    ::SendMessageA(ParentFrame(), WM_SELECT_PAGE, static_cast<WPARAM>(m_nCurPage), 0);
}

void J_TreeView::OnSelChanging()
{
    // The old item is still selected at this point, so the save goes to the page being left. The
    // command is sent, not posted, so it finishes before the next page fills the grid.
    if (!m_pDocument || !m_pDocument->IsModified()) return;
    if (AfxMessageBox("是否保存?", MB_OKCANCEL | MB_ICONEXCLAMATION, kCaption, m_hWnd) == IDOK)
        ::SendMessageA(ParentFrame(), WM_COMMAND, ID_SAVE_PAGE, 0);
    // Any other answer drops the edits; the change of page goes ahead either way.
    m_pDocument->SetModifiedFlag(false);
}

BOOL J_TreeView::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY) return FALSE;
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    // The control may notify in ANSI or Unicode form, so both codes are accepted.
    if (code == TVN_SELCHANGEDA || code == TVN_SELCHANGEDW) {
        OnSelChanged();
    } else if (code == TVN_SELCHANGINGA || code == TVN_SELCHANGINGW) {
        OnSelChanging();
    } else {
        return FALSE;
    }
    *pResult = 0;
    return TRUE;
}
