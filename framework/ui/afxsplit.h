// A static splitter: a fixed grid of panes (ids AFX_IDW_PANE_FIRST + 16 * row
// + column) separated by split bars the user can drag. Each row and column has
// an ideal and a minimum size; one whose ideal is below its minimum is laid
// out with size 0; the last row and column take what is left. Notifications
// and commands of the panes, once reflected to them, go on to the parent.
#pragma once
#include <windows.h>
#include <vector>
#include "afxwnd.h"

class CView;

class CSplitterWnd : public CWnd {
public:
    static constexpr int kSplitBar = 6;  // width of a split bar, pixels

    BOOL CreateStatic(CWnd* pParent, int nRows, int nCols, DWORD dwStyle, UINT nID);
    // Creates the view as the pane (row, col) with the given initial size.
    BOOL CreateView(int row, int col, CView* pView, SIZE sizeInit);
    static UINT IdFromRowCol(int row, int col) { return 0xE900 + 16 * row + col; }
    HWND GetPaneHwnd(int row, int col) const;
    CWnd* GetPane(int row, int col) const { return CWnd::FromHandlePermanent(GetPaneHwnd(row, col)); }

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void RecalcLayout();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Info {
        int ideal = 0, min = 0, cur = 0;
    };
    // Sizes along one direction: every entry but the last gets its ideal (0
    // when below its minimum), the last the rest.
    static void Distribute(std::vector<Info>& v, int total);
    // The bar under a client point: 0 none, 1 + index of a column bar, -(1 + index) of a row bar.
    int HitBar(POINT pt) const;
    int m_nRows = 0, m_nCols = 0;
    std::vector<Info> m_rows, m_cols;
    int m_nDragBar = 0;
    int m_nDragOffset = 0;  // where in the bar it was taken
};
