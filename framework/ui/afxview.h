// Panes: child windows of a splitter, each of a system control class,
// created through PreCreateWindow so that a pane class sets its own styles.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "afxwnd.h"

class CView : public CWnd {
public:
    // Creates the pane as a child (WS_CHILD | WS_VISIBLE, then PreCreateWindow).
    virtual BOOL Create(CWnd* pParent, UINT nID, const RECT& rect);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs) { return TRUE; }
    virtual const char* DefaultClassName() const = 0;
};

class CTreeView : public CView {
protected:
    const char* DefaultClassName() const override { return WC_TREEVIEWA; }
};

class CListView : public CView {
protected:
    const char* DefaultClassName() const override { return WC_LISTVIEWA; }
};
