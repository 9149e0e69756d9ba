// The page tree: the left pane of the settings window.
#pragma once
#include "ui/afxview.h"

class CKestruneDoc;
class J_AttribData;

class J_TreeView : public CTreeView {
public:
    explicit J_TreeView(CKestruneDoc* pDoc) : m_pDocument(pDoc) {}
    // The page index of the selected item, or -1.
    int GetSelectedPageIndex() const;

    J_AttribData* m_pAttribData = nullptr;
    int m_nCurPage = -1;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

private:
    CKestruneDoc* m_pDocument;
};
