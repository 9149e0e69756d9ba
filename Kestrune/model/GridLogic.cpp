/*
 * Turns the rows of one page into the texts a grid shows, the edits it allows and the keys a save
 * writes. PageCellTable::Assign comes first: it maps list rows to page rows, and the functions
 * taking a table read key, kind, type and options through that map. GetValueText turns a stored
 * text into the displayed one, and PlanPageValues goes back, splitting the options the same way so
 * that an index keeps its meaning. The table also holds a flag per list row that decides whether a
 * save may write it.
 */
#include "Kestrune/model/GridLogic.h"

#include <algorithm>

#include "GbkText.h"
#include "Kestrune/model/HotKeyBindings.h"
#include "Kestrune/model/SettingsIni.h"

namespace {
constexpr std::string_view kInterfacePage = "界面设置";
constexpr std::string_view kNeverWrittenKey = "100000";
constexpr std::string_view kNoneOption = "无";
const std::string kSkinSection = "Global";
const std::string kListSection = "Main";
} // namespace

bool GbkContains(std::string_view text, std::string_view part)
{
    if (part.empty()) return true;
    // Steps by whole characters, so the second byte of one character joined to the first byte of
    // the next cannot pass for a match. Adding on the left of the test avoids an unsigned wrap
    // when part is longer than text.
    for (size_t i = 0; i + part.size() <= text.size(); i += GbkCharLen(text.data(), text.size(), i))
        if (text.compare(i, part.size(), part) == 0) return true;
    return false;
}

bool IsInterfacePageName(std::string_view pageLine) { return GbkContains(pageLine, kInterfacePage); }

// ---- PageCellTable

void PageCellTable::Assign(const std::vector<AttribItem>* rows, const std::string& pageName)
{
    // Only the pointer is kept, so the rows must stay in place until the next Assign or Clear. If
    // page rows 1 and 3 have left fields and row 2 has none, the map becomes 1, 3; a row with two
    // left fields starts with its value flag set.
    m_pRows = rows;
    m_strPageName = pageName;
    m_vecPageRowOfListRow.clear();
    m_vecValueSet.clear();
    if (!rows) return;
    for (size_t r = 1; r < rows->size(); ++r)
        if (!(*rows)[r].vecLeft.empty()) {
            m_vecPageRowOfListRow.push_back(static_cast<int>(r));
            m_vecValueSet.push_back((*rows)[r].vecLeft.size() >= 2);
        }
}

int PageCellTable::PageRowOf(int listRow) const
{
    return listRow >= 0 && listRow < ListRowCount() ? m_vecPageRowOfListRow[listRow] : -1;
}

int PageCellTable::ListRowOf(int pageRow) const
{
    // The map is strictly increasing by construction, which the binary search needs. With the map
    // 1, 3, page row 3 gives list row 1, and page row 2 lands on 3 and gives -1.
    auto it = std::lower_bound(m_vecPageRowOfListRow.begin(), m_vecPageRowOfListRow.end(), pageRow);
    return it != m_vecPageRowOfListRow.end() && *it == pageRow ? static_cast<int>(it - m_vecPageRowOfListRow.begin()) : -1;
}

int PageCellTable::FindListRowByKey(std::string_view key) const
{
    // A missing field reads as "", so an empty key finds the first row that has no key.
    for (int i = 0; i < ListRowCount(); ++i)
        if (CellIs(i, RF_KEY, key)) return i;
    return -1;
}

std::string PageCellTable::GetCell(int listRow, int field) const
{
    const int r = PageRowOf(listRow);
    if (r < 0 || field < 0) return std::string();
    // A valid page row implies a non-null m_pRows, because Assign leaves the map empty for null
    // rows.
    const auto& right = (*m_pRows)[r].vecRight;
    return static_cast<size_t>(field) < right.size() ? right[field] : std::string();
}

bool PageCellTable::CellIs(int listRow, int field, std::string_view text) const { return GetCell(listRow, field) == text; }

bool PageCellTable::IsHeaderRow(int listRow) const
{
    return CellIs(listRow, RF_KIND, "StaticText") && CellIs(listRow, RF_TYPE, "void");
}

bool PageCellTable::HasValueCell(int listRow) const
{
    const int r = PageRowOf(listRow);
    return r >= 0 && (*m_pRows)[r].vecLeft.size() >= 2;
}

bool PageCellTable::IsValueSet(int listRow) const
{
    return listRow >= 0 && listRow < ListRowCount() && m_vecValueSet[listRow];
}

void PageCellTable::MarkValueSet(int listRow)
{
    // The flag is only ever raised here; the next Assign rebuilds it. It can be set even on a row
    // whose page row has no second left field.
    if (listRow >= 0 && listRow < ListRowCount()) m_vecValueSet[listRow] = 1;
}

// ---- options

bool GridSplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view separator)
{
    if (separator.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return !pieces.empty();
    }
    size_t pos = 0;
    for (size_t next; (next = text.find(separator, pos)) != std::string_view::npos; pos = next + separator.size())
        pieces.emplace_back(text.substr(pos, next - pos));
    // "a\n\nb\n" gives a, an empty piece and b: inner empty pieces keep their place so that later
    // options keep their index, and a trailing separator adds nothing.
    if (pos < text.size()) pieces.emplace_back(text.substr(pos));
    return !pieces.empty();
}

bool EditorSplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view separator)
{
    if (separator.empty() || text.find(separator) == std::string_view::npos) return false;
    return GridSplitString(text, pieces, separator);
}

std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.append(separator);
        out += pieces[i];
    }
    return out;
}

int EditorSelection(const std::vector<std::string>& options, std::string_view currentText)
{
    if (options.empty()) return -1;
    // Searches from the end: for the options a, b, a and the text a the result is 2, whereas
    // PlanPageValues searches forwards and writes 0.
    for (size_t i = options.size(); i-- > 0;)
        if (options[i] == currentText) return static_cast<int>(i);
    return 0;
}

StoredNumber ParseStoredNumber(std::string_view text)
{
    StoredNumber n;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) n.bNegative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned d = static_cast<unsigned>(text[i] - '0');
        // Parity follows the last digit read, so it stays right after the magnitude has saturated.
        n.bOdd = d & 1;
        // Tests before multiplying, because n * 10 + d fits exactly when n is at most (UINT64_MAX
        // - d) / 10. Once saturated, the value fails this test for every further digit and stays
        // there.
        if (n.nMagnitude > (UINT64_MAX - d) / 10) n.nMagnitude = UINT64_MAX;
        else n.nMagnitude = n.nMagnitude * 10 + d;
    }
    if (n.nMagnitude == 0) n.bNegative = false;
    return n;
}

bool StoredOptionIndex(const StoredNumber& number, size_t count, size_t& index)
{
    // A negative number taken as unsigned is at least 2^31 (or wraps beyond 32
    // bits): never an option index.
    if (number.bNegative || number.nMagnitude >= count) return false;
    // The magnitude is below count here, so the cast loses nothing even where size_t has 32 bits.
    // On false, index is left untouched.
    index = static_cast<size_t>(number.nMagnitude);
    return true;
}

GridValue GetValueText(const PageCellTable& cells, int listRow, const std::string& skinIniPath,
                       const std::string& listIniPath, const HotKeyBindings& hotkeys)
{
    GridValue v;
    const std::string key = cells.GetCell(listRow, RF_KEY);
    const std::string kind = cells.GetCell(listRow, RF_KIND);
    const std::string type = cells.GetCell(listRow, RF_TYPE);
    std::vector<std::string> options;
    GridSplitString(cells.GetCell(listRow, RF_OPTIONS), options, kOptionSeparator);

    // The order of the tests matters: headings come before the page test so that they read no
    // file, and the page test comes before the kinds so that a bool row on the interface page
    // shows its raw text.
    if (kind == "StaticText" && type == "void") {
        v.bHeaderRow = true;
    } else if (cells.IsInterfacePage()) {
        v.strText = ReadSettingsValue(skinIniPath, kSkinSection, key);
    } else if (kind == "ST_HotKey") {
        v.strText = hotkeys.CellText(key);
    } else if (kind == "ST_Button" && type == "void") {
        v.bButtonRow = true;
    } else if (kind == "J_Button") {
        v.strText = ReadSettingsValue(listIniPath, kListSection, key);
    } else if (type == "bool") {
        // Only parity counts: a stored "3" shows option 1 and "2" option 0, and a text without
        // digits counts as 0. With too few options the cell stays empty.
        const size_t n = ParseStoredNumber(ReadSettingsValue(listIniPath, kListSection, key)).bOdd ? 1 : 0;
        if (n < options.size()) v.strText = options[n];
    } else if (type == "int" || type == "mutex") {
        size_t n = 0;
        if (StoredOptionIndex(ParseStoredNumber(ReadSettingsValue(listIniPath, kListSection, key)), options.size(), n))
            v.strText = options[n];
    } else if (type == "str") {
        v.strText = ReadSettingsValue(listIniPath, kListSection, key);
    }
    return v;
}

void RemoveUsedOptions(std::string& options, const std::vector<std::string>& valuesAbove)
{
    for (const auto& value : valuesAbove) {
        if (value.empty() || value == kNoneOption) continue;
        size_t pos = 0;
        while (pos <= options.size()) {
            size_t sep = options.find(kOptionSeparator, pos);
            size_t end = sep == std::string::npos ? options.size() : sep;
            if (std::string_view(options).substr(pos, end - pos) == value) {
                // The separator after the option goes with it: taking b from "a\nb\nc" leaves
                // "a\nc". The last option has none after it, so taking c leaves "a\nb\n", whose
                // trailing separator the splitters ignore.
                options.erase(pos, sep == std::string::npos ? std::string::npos : end - pos + kOptionSeparator.size());
                break;
            }
            if (sep == std::string::npos) break;
            pos = sep + kOptionSeparator.size();
        }
    }
}

// ---- editing

EditStart BeginEditAction(const PageCellTable& cells, int listRow, bool hovering)
{
    const std::string kind = cells.GetCell(listRow, RF_KIND);
    // Tested before hovering, since this is the one kind that a mere mouse move may open.
    if (kind == "ComboBox") return EditStart::DropDown;
    if (hovering) return EditStart::None;
    if (kind == "ST_HotKey") return EditStart::HotkeyCapture;
    if (kind == "J_Button") return EditStart::RowAction;
    return EditStart::None;
}

std::string EditorOptions(const PageCellTable& cells, int listRow, const std::vector<std::string>& valuesAbove)
{
    std::string options = cells.GetCell(listRow, RF_OPTIONS);
    // Works on a copy, so the row keeps its full list. With a, b, c and a used above, the editor
    // offers b and c; choosing b is still saved as 1, because PlanPageValues looks it up in the
    // full list.
    if (cells.CellIs(listRow, RF_TYPE, "mutex")) RemoveUsedOptions(options, valuesAbove);
    return options;
}

HoverStep HoverDecision(bool cellHit, int row, int lastHoveredRow, bool editorVisible)
{
    HoverStep s;
    if (!cellHit) {
        s.bHideEditor = true;
    } else if (row != lastHoveredRow || !editorVisible) {
        // An open editor belongs to another row at this point, so its choice is committed before
        // editing moves on.
        s.bCommitFirst = editorVisible;
        s.bBeginEdit = true;
    }
    return s;
}

bool DropDownCommitChanges(int selectedIndex, const std::string& chosenText, const std::string& cellText)
{
    return selectedIndex != -1 && chosenText != cellText;
}

HotkeyCommit CommitHotkey(HotKeyBindings& hotkeys, const PageCellTable& cells, int listRow,
                          const std::string& capturedText, const std::function<bool()>& confirmMove)
{
    HotkeyCommit c;
    std::string moved;
    c.bChanged = hotkeys.AssignHotkey(cells.GetCell(listRow, RF_KEY), capturedText, c.strCellText, confirmMove, &moved);
    // The previous owner's text is fetched after the assignment, so it reflects the new binding.
    // The owner may be on another page; its list row is then -1 while its text is still filled in.
    if (c.bChanged && !moved.empty()) {
        c.nOwnerListRow = cells.FindListRowByKey(moved);
        c.strOwnerCellText = hotkeys.CellText(moved);
    }
    return c;
}

// ---- saving

std::vector<IniWrite> PlanPageValues(const PageCellTable& cells, const std::vector<std::string>& values, bool raw,
                                     const std::function<bool(const std::string&)>& keyPresent)
{
    std::vector<IniWrite> writes;
    const int count = std::min(cells.ListRowCount(), static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i) {
        const std::string& value = values[i];
        const std::string key = cells.GetCell(i, RF_KEY);
        if (key.empty() || key == kNeverWrittenKey || !cells.IsValueSet(i)) continue;
        if (raw) {
            // keyPresent is asked only for empty values, and a null keyPresent counts as "not
            // present". An empty value for an existing key is written, which lets a user blank it.
            if (value.empty() && !(keyPresent && keyPresent(key))) continue;
            writes.push_back({key, value});
            continue;
        }
        std::vector<std::string> options;
        GridSplitString(cells.GetCell(i, RF_OPTIONS), options, kOptionSeparator);
        // For the options "off\non" the value "on" is written as "1". Empty options count as
        // positions, just as when GetValueText reads the index back.
        auto it = std::find(options.begin(), options.end(), value);
        if (it != options.end()) writes.push_back({key, std::to_string(it - options.begin())});
    }
    return writes;
}

void WritePageValues(const PageCellTable& cells, const std::vector<std::string>& values,
                     const std::string& section, const std::string& iniPath, bool raw)
{
    auto present = [&](const std::string& key) { return SettingsKeyPresent(iniPath, section, key); };
    // The plan is complete before the first write, so the presence checks see the file as it was
    // before this save.
    for (const auto& w : PlanPageValues(cells, values, raw, present))
        WriteSettingsValue(iniPath, section, w.strKey, w.strValue);
}

// ---- geometry

SplitterRowSize ChooserRowSize(std::string_view pageLine, int clientHeight)
{
    SplitterRowSize s;
    if (IsInterfacePageName(pageLine)) {
        // Widened to 64 bits so that the product cannot overflow; a height of 333 gives 21645 /
        // 100 = 216.
        s.nIdeal = clientHeight > 0 ? static_cast<int>(static_cast<int64_t>(clientHeight) * 65 / 100) : 0;
        s.nMin = 0;
    } else {
        s.nIdeal = 0;
        s.nMin = 1000;
    }
    return s;
}

int LaidOutRowHeight(const SplitterRowSize& size) { return size.nIdeal < size.nMin ? 0 : size.nIdeal; }

int AutoSizedColumnWidth(int currentWidth, int textWidth, int column)
{
    // The 64-bit sum cannot overflow for a huge text width. A text of 90 needs 106 in column 0 and
    // 110 elsewhere, so a current width of 108 stays in the first case and grows in the second.
    int64_t needed = static_cast<int64_t>(std::max(textWidth, 0)) + (column == 0 ? 16 : 20);
    if (needed > 32767) needed = 32767;
    return needed > currentWidth ? static_cast<int>(needed) : currentWidth;
}

bool HitTestCell(POINT pt, int hitRow, const RECT& rowBounds, const std::vector<int>& columnWidths, GridCell& cell,
                 RECT& cellRect)
{
    // PtInRect leaves out the right and bottom edges, so a point there hits no cell. On false,
    // cell and cellRect are not changed.
    if (hitRow < 0 || !::PtInRect(&rowBounds, pt)) return false;
    int64_t left = rowBounds.left;
    for (size_t c = 0; c < columnWidths.size(); ++c) {
        const int64_t right = left + columnWidths[c];
        // Neighbouring columns share a border and the walk stops at the first hit, so the border
        // goes to the left one: with widths 50 and 30 from 0, x = 50 is column 0 and x = 51 is
        // column 1.
        if (pt.x >= left && pt.x <= right) {
            cell.nColumn = static_cast<int>(c);
            cell.nRow = hitRow;
            cellRect = rowBounds;
            cellRect.left = static_cast<LONG>(left);
            cellRect.right = static_cast<LONG>(right);
            return true;
        }
        left = right;
    }
    return false;
}
