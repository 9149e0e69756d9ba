// The settings grid: the lower right pane, the rows of the shown page with
// their headings, values and editors.
#pragma once
#include <string>
#include <vector>
#include "ui/afxctrls.h"
#include "Kestrune/ComboEditor.h"
#include "Kestrune/HostCommand.h"
#include "Kestrune/HotKeyCapture.h"
#include "Kestrune/RowButtons.h"
#include "Kestrune/model/GridLogic.h"
#include "Kestrune/model/HotKeyBindings.h"

class CKestruneDoc;

#define WM_EDITOR_COMMIT (WM_USER + 100)  // wParam: the editor's window; lParam 1: commit
#define WM_CELL_CHANGED (WM_USER + 101)   // to the grid's parent after a committed change
#define WM_LAYOUT_BUTTONS (WM_USER + 102)  // the grid to itself: the row buttons after a header change

class ST_Img_Attrib_ListCtrl : public CListCtrlView {
public:
    explicit ST_Img_Attrib_ListCtrl(CKestruneDoc* pDoc = nullptr) : m_pDocument(pDoc) {}

    // Keeps the caller's callback; the folder holds the key tables.
    void SetHostCallback(HostCommandProc callback, const std::string& installDir);
    // Calls the caller's callback when there is one: 1 when it returned non-zero.
    int NotifyHost(HWND hWnd, int command);
    // The hotkey command ids of the run's pages, collected by the page model.
    std::vector<std::string>& HotkeyIds() { return m_hotkeys.vecIds; }
    bool ReadHotkeySection(const std::string& iniPath);
    int WriteHotkeySection(const std::string& section, const std::string& iniPath) const;

    // Empties the grid: rows, columns, then ResetData.
    void ResetAll();
    void ResetData();
    // The page the grid shows next (LoadPage fills it).
    PageCellTable& Cells() { return m_cells; }
    BOOL LoadPage(const std::string& skinIniPath, const std::string& listIniPath, const std::string& bitmapPath);
    // Writes the value of every shown row into section of iniPath: raw texts or option indexes.
    void SavePageValues(const std::string& section, const std::string& iniPath, bool raw) const;
    // The value cell of a list row set from outside (the skin chooser's choice).
    BOOL SetValueText(int listRow, const std::string& text);

    // The cell (column, list row) under a client point and its rectangle.
    bool HitTestCell(POINT pt, GridCell& cell, RECT& rect) const;
    void BeginEdit(int listRow, bool hovering);
    // The options a drop-down offers on a row, used ones removed on "mutex" rows.
    std::string RowOptions(int listRow) const;
    // A commit of the drop-down editor (selected index, its text) or the
    // capture box (captured text) on a cell: what the editors send.
    void CommitDropDown(int selectedIndex, const std::string& text, const GridCell& cell);
    void CommitHotkeyCapture(const std::string& captured, const GridCell& cell);

    // The list window, then its two hidden editors (their failures are ignored).
    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL FillList();
    void SetCell(int pageRow, int field, const std::string& text);
    std::string GetCellText(int listRow, const std::string& text);
    void AutoSizeColumn(const std::string& text, int column);
    bool LoadRowImages(const std::string& bitmapPath);
    std::vector<std::string> ValuesAbove(int listRow) const;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& cd) const;
    void OnMouseMove(POINT pt);
    void OnLButtonDblClk(POINT pt);
    LRESULT OnEditorCommit(HWND editor, LPARAM flag);
    void SetModified();

    // The editors and row buttons (drop-down, capture box, buttons).
    void ShowDropDown(const RECT& rect, const std::string& text, const std::string& options, const GridCell& cell);
    void HideDropDown();
    bool DropDownVisible() const;
    void BeginHotkeyCapture(const RECT& rect, const GridCell& cell, const std::string& text);
    void HideHotkeyCapture();
    void RunRowAction(int listRow);
    void LayoutButtons();
    void DestroyButtons();
    void EnableRowButton(int listRow);
    void OnHeaderItemChanged();
    void ShowHotkeyMenu(POINT pt);
    void OnHotkeyMenuCommand(UINT id);

    CKestruneDoc* m_pDocument;
    HostCommandProc m_pfnHost = nullptr;
    std::string m_strInstallDir;
    HotKeyBindings m_hotkeys;
    PageCellTable m_cells;
    CImageList m_imgRows;
    std::string m_strSkinIni, m_strListIni;
    std::vector<int> m_vecHeaderRows, m_vecButtonRows;  // list rows
    int m_nLastHoverRow = -1;
    ST_Img_Attrib_ListCtrl_ComboBox m_comboEditor;
    ST_ListCtrl_HotKey m_hotkeyBox;
    RowButtonList m_rowButtons;  // holds the enabled button too, forgotten on every rebuild
    bool m_bLayoutPending = false;
};
