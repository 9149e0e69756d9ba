// The page tree: the left pane of the settings window, one item per page line
// with one icon each; a selection shows its page.
#pragma once
#include <string>
#include "ui/afxctrls.h"

class CKestruneDoc;
class J_AttribData;

class J_TreeView : public CTreeCtrlView {
public:
    explicit J_TreeView(CKestruneDoc* pDoc) : m_pDocument(pDoc) {}
    // Builds the tree from the page model and selects the start page. The
    // file name is not used.
    void InitTree(const std::string& iconStripPath, const std::string& fileName);
    // The square icons of a bitmap strip (icon size = the bitmap's height),
    // magenta transparent, into list; false when the file does not load.
    static bool LoadIconStrip(const std::string& path, CImageList& list);
    // The page index of the selected item, or -1.
    int GetSelectedPageIndex() const;

    CImageList m_imageList;
    J_AttribData* m_pAttribData = nullptr;
    int m_nCurPage = -1;
    HTREEITEM m_hStartItem = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void BuildTree();
    void ExpandTop();
    void OnSelChanged();
    void OnSelChanging();
    HWND ParentFrame() const { return ::GetAncestor(m_hWnd, GA_ROOT); }
    CKestruneDoc* m_pDocument;
};
