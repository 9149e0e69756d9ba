// The settings grid's drop-down editor: a list of a row's options placed
// over the row's value cell, handing the chosen text back to the grid.
#pragma once
#include <string>
#include "ui/afxcombo.h"
#include "Kestrune/model/GridLogic.h"

#define IDC_VALUE_COMBO 10000
#ifndef WM_EDITOR_COMMIT
#define WM_EDITOR_COMMIT (WM_USER + 100)  // wParam: the editor's window; lParam 1: commit
#endif

class ST_Img_Attrib_ListCtrl_ComboBox : public CComboBox {
public:
    // The most items the opened list has room for below the cell.
    static constexpr int kMaxDroppedItems = 10;

    // The hidden editor, a child of the grid.
    BOOL CreateEditor(CWnd* pGrid);
    // Fills, places, shows and focuses the editor on one cell: the options
    // split at backslash-n, the last one equal to currentText selected, else
    // the first. Nothing for a negative cell or an empty rectangle.
    void ShowEditor(const RECT& rect, const std::string& currentText, const std::string& options, const GridCell& cell);
    void HideEditor() { if (m_hWnd) ShowWindow(SW_HIDE); }
    bool IsVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

    // What the grid reads after WM_EDITOR_COMMIT.
    int m_nCellColumn = -1;
    int m_nCellRow = -1;
    int m_nSelectedIndex = -1;
    std::string m_strChosenText;

    GridCell Cell() const { return GridCell{m_nCellColumn, m_nCellRow}; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // A new choice in the list or the loss of the focus: take the selection,
    // hide, and hand it to the grid.
    void OnEditDone();
    bool m_bInEditDone = false;
};
