// The page model: the pages of the settings window and the rows of each page,
// read once per run from "dat.txt" in the installation folder.
#pragma once
#include <windows.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// One row of a page: the visible columns and the row's settings fields.
struct AttribItem {
    std::vector<std::string> vecLeft;
    std::vector<std::string> vecRight;
};

class J_AttribData {
public:
    std::vector<std::string> vecPages;             // page lines as written, leading TABs included
    std::vector<std::vector<AttribItem>> vecItems; // rows per page, same index as vecPages
    std::set<std::string> setFonts;                // installed face names, each once, byte order

    // Reads the page description file at path; appends the ids of the hotkey
    // rows to hotkeyIds. False (and an empty model, no ids added) when the file
    // cannot be read, is larger than kMaxFileBytes, has no page list, or would
    // give a model larger than kMaxModelBytes.
    bool Load(const std::string& path, std::vector<std::string>& hotkeyIds);

    // True exactly when page is a valid page index and that page has no rows.
    bool IsPageEmpty(int page) const;
    // The page line (leading TABs included), or "" outside the list.
    std::string GetPageName(int page) const;

    // Steps of Load, usable on their own.
    // The whole file into buffer, split at LF with a CR before the LF dropped;
    // lines are views into buffer. A file ending with LF ends with one empty line.
    static bool ReadLines(const std::string& path, std::string& buffer,
                          std::vector<std::string_view>& lines);
    // vecPages := the lines after the first "[main]" up to the first ";".
    bool ReadMainSection(const std::vector<std::string_view>& lines);
    // vecItems from the page sections of lines.
    bool LoadPages(const std::vector<std::string_view>& lines, std::vector<std::string>& hotkeyIds);
    // Splits one row into item (which should be empty) and collects a hotkey id.
    void ParseItemLine(std::string_view line, AttribItem& item, std::vector<std::string>& hotkeyIds) const;

    // Appends to fields every piece of text followed by separator, then the
    // rest when it is longer than separator.
    static void SplitString(std::string_view text, std::vector<std::string>& fields,
                            std::string_view separator);
    // Path of the page line *last, from the page lines first..last (inclusive):
    // per depth up to last's depth, the last of these lines at that depth, as
    // a backslash and its name. An empty or TAB-only last line has the empty path.
    static std::string PagePath(const std::string* first, const std::string* last);
    // "[" + PagePath(first, last) + "]".
    static std::string SectionHeader(const std::string* first, const std::string* last);

    // Leading TABs of a page line.
    static size_t PageDepth(std::string_view line);

    static constexpr size_t kMaxFileBytes = 16u * 1024 * 1024;
    static constexpr size_t kMaxModelBytes = 256u * 1024 * 1024;

private:
    void Clear();
};

// Font enumeration callback: lParam is the J_AttribData to fill (0 stops).
int CALLBACK EnumFontFamExProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType,
                               LPARAM lParam);

// Fills data.setFonts with every face of every character set of hdc, the
// vertical "@" faces included. Run before J_AttribData::Load.
void FillFontList(HDC hdc, J_AttribData& data);
