#include "Kestrune/TreeView.h"
#include "Kestrune/model/AttribData.h"
#include <string>

BOOL J_TreeView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
    return CTreeView::PreCreateWindow(cs);
}

int J_TreeView::GetSelectedPageIndex() const
{
    if (!m_hWnd) return -1;
    HTREEITEM item = TreeView_GetSelection(m_hWnd);
    if (!item) return -1;
    auto text = [&](HTREEITEM h) {
        char buf[1024] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = h;
        tv.pszText = buf;
        tv.cchTextMax = sizeof buf;
        ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return std::string(buf);
    };
    std::string line = text(item);
    for (HTREEITEM p = TreeView_GetParent(m_hWnd, item); p; p = TreeView_GetParent(m_hWnd, p)) line.insert(0, 1, '\t');
    if (!m_pAttribData) return -1;
    for (size_t i = 0; i < m_pAttribData->vecPages.size(); ++i)
        if (m_pAttribData->vecPages[i] == line) return static_cast<int>(i);
    return -1;
}
