// The settings grid's logic that needs no window: which page row a list row
// shows, the value text of a row, the option lists, what a save writes, the
// chooser's share of the right pane and the cell under a point.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Kestrune/model/AttribData.h"

class HotKeyBindings;

// Right fields of a page row.
enum { RF_KEY = 0, RF_KIND = 1, RF_TYPE = 2, RF_OPTIONS = 3 };

// The separator of option lists: backslash and "n", two characters.
constexpr std::string_view kOptionSeparator = "\\n";

// True when text holds part starting on a character boundary (GBK).
bool GbkContains(std::string_view text, std::string_view part);

// The page whose line contains "界面设置" shows and saves "skin.ini" values.
bool IsInterfacePageName(std::string_view pageLine);

// The rows of the page the grid shows. Page row 0 gives the column headings;
// every later page row with a left field is one list row, in order. A page row
// without left fields (an empty row, a one-byte name) has no list row, so list
// rows are mapped to page rows rather than taken as page row - 1.
class PageCellTable {
public:
    // rows: the page's rows in the page model, or null for none.
    void Assign(const std::vector<AttribItem>* rows, const std::string& pageName);
    void Clear() { Assign(nullptr, std::string()); }

    const std::vector<AttribItem>* Rows() const { return m_pRows; }
    const std::string& PageName() const { return m_strPageName; }
    bool IsInterfacePage() const { return IsInterfacePageName(m_strPageName); }

    int ListRowCount() const { return static_cast<int>(m_vecPageRowOfListRow.size()); }
    int PageRowOf(int listRow) const;  // -1 outside the list
    int ListRowOf(int pageRow) const;  // -1 for a page row without a list row
    // The first list row whose key (right field 0) equals key, or -1.
    int FindListRowByKey(std::string_view key) const;

    // Right field f of the page row of list row i; "" when either is missing.
    std::string GetCell(int listRow, int field) const;
    bool CellIs(int listRow, int field, std::string_view text) const;
    // Kind "StaticText" with type "void".
    bool IsHeaderRow(int listRow) const;
    // The page row has a second left field, where the grid shows the value.
    bool HasValueCell(int listRow) const;

    // Whether the value cell of a list row was filled from the files or set
    // by an editor or the skin chooser: only such rows are saved.
    bool IsValueSet(int listRow) const;
    void MarkValueSet(int listRow);

private:
    const std::vector<AttribItem>* m_pRows = nullptr;
    std::string m_strPageName;
    std::vector<int> m_vecPageRowOfListRow;
    std::vector<char> m_vecValueSet;
};

// The grid's splitter: every piece before each separator, empty pieces
// included, then the rest when it is not empty. Appends; true when pieces
// is not empty afterwards.
bool GridSplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view separator);
// The drop-down editor's splitter: like GridSplitString, but a text without
// the separator gives no pieces at all (false).
bool EditorSplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator);

// The drop-down editor's choice: the last option equal to the current text,
// else 0; -1 for no options.
int EditorSelection(const std::vector<std::string>& options, std::string_view currentText);

// The number at the start of a stored text: blanks skipped, an optional sign,
// the digits up to the first other character. Held as sign, parity and a
// magnitude that saturates, so that no text overflows it.
struct StoredNumber {
    bool bNegative = false;
    bool bOdd = false;
    uint64_t nMagnitude = 0;  // UINT64_MAX for anything larger
};
StoredNumber ParseStoredNumber(std::string_view text);
// The option index of a stored number on an "int"/"mutex" row: true when the
// number, taken as an unsigned 32-bit value, is below count.
bool StoredOptionIndex(const StoredNumber& number, size_t count, size_t& index);

// The text of a row's value cell and what it makes of the row.
struct GridValue {
    std::string strText;
    bool bHeaderRow = false;
    bool bButtonRow = false;
};
// The value of list row i by the grid's rules: header, interface page (raw
// "skin.ini" text), hotkey, row button, "J_Button" (raw "list.ini" text), bool,
// int and mutex, str, anything else empty.
GridValue GetValueText(const PageCellTable& cells, int listRow, const std::string& skinIniPath,
                       const std::string& listIniPath, const HotKeyBindings& hotkeys);

// Removes from options (an option text with separators) the first whole
// option equal to each value of the rows above that is neither empty nor "无".
void RemoveUsedOptions(std::string& options, const std::vector<std::string>& valuesAbove);

// What the grid's BeginEdit does for a list row: a "ComboBox" row opens the
// drop-down editor (hovering or not); every other row hides it, and only a
// double click (not hovering) starts the capture box of a "ST_HotKey" row or
// the action of a "J_Button" row.
enum class EditStart { DropDown, HotkeyCapture, RowAction, None };
EditStart BeginEditAction(const PageCellTable& cells, int listRow, bool hovering);
// The options the drop-down editor offers on list row i: right field 3, on a
// "mutex" row without the values of the rows above (RemoveUsedOptions).
std::string EditorOptions(const PageCellTable& cells, int listRow, const std::vector<std::string>& valuesAbove);

// One mouse move over the grid: no cell hit hides the drop-down editor; a
// new row, or the editor hidden, commits an open editor first and begins
// editing the row (which becomes the last hovered row); else nothing.
struct HoverStep {
    bool bHideEditor = false;
    bool bCommitFirst = false;
    bool bBeginEdit = false;
};
HoverStep HoverDecision(bool cellHit, int row, int lastHoveredRow, bool editorVisible);

// A commit of the drop-down editor changes the cell only with a selection
// whose text differs byte for byte from the cell's.
bool DropDownCommitChanges(int selectedIndex, const std::string& chosenText, const std::string& cellText);

// A commit of the hotkey capture box on list row i: the captured text bound
// to the row's key (HotKeyBindings::AssignHotkey, asking confirmMove on a
// conflict). When it moved the text away from another id, the first list row
// of the shown page with that id as its key gets that id's new cell text.
struct HotkeyCommit {
    bool bChanged = false;
    std::string strCellText;     // the row's new value, when changed
    int nOwnerListRow = -1;      // the row of the id the text was taken from, -1: none shown
    std::string strOwnerCellText;
};
HotkeyCommit CommitHotkey(HotKeyBindings& hotkeys, const PageCellTable& cells, int listRow,
                          const std::string& capturedText, const std::function<bool()>& confirmMove);

// One key written by a page save.
struct IniWrite {
    std::string strKey;
    std::string strValue;
    bool operator==(const IniWrite& o) const { return strKey == o.strKey && strValue == o.strValue; }
};
// What a save of the shown page writes. values[i] is the text of list row i,
// column 1. Rows with the key "100000" or an empty key, and rows whose value
// cell was never filled or edited, are skipped. raw: the text as it stands,
// except that an empty value never creates a key keyPresent does not know;
// otherwise the decimal index of the first option equal to the value, and
// nothing for a value that is no option.
std::vector<IniWrite> PlanPageValues(const PageCellTable& cells, const std::vector<std::string>& values, bool raw,
                                     const std::function<bool(const std::string&)>& keyPresent);
// Plans and writes into section of iniPath.
void WritePageValues(const PageCellTable& cells, const std::vector<std::string>& values,
                     const std::string& section, const std::string& iniPath, bool raw);

// The skin chooser's row of the right splitter: on the interface page 65 % of
// the pane's client height (truncated) with minimum 0; elsewhere 0 with
// minimum 1000, which lays the row out with height 0.
struct SplitterRowSize {
    int nIdeal = 0;
    int nMin = 0;
};
SplitterRowSize ChooserRowSize(std::string_view pageLine, int clientHeight);
// The height a splitter gives a row: 0 when its ideal is below its minimum.
int LaidOutRowHeight(const SplitterRowSize& size);

// A column's width after AutoSizeColumn: the text width plus the icon width
// (16) in column 0, plus 20 elsewhere; columns only widen. Header widths are
// 16-bit: the result never exceeds 32767.
int AutoSizedColumnWidth(int currentWidth, int textWidth, int column);

// A cell of the grid: (column, list row).
struct GridCell {
    int nColumn = -1;
    int nRow = -1;
};
// The cell under pt, given the list row under it (-1: none), that row's
// bounds and the column widths from the left. The row's bounds must contain
// pt; columns span [left, left + width], both ends included, walked from the
// row's left edge. cellRect is the row cut to the column.
bool HitTestCell(POINT pt, int hitRow, const RECT& rowBounds, const std::vector<int>& columnWidths, GridCell& cell,
                 RECT& cellRect);
