// Measuring and arranging the cell grid as functions over plain data: the
// window object gathers its fields into these inputs, measuring asks a text
// measurer for extents, arranging is pure arithmetic over the sizes.
#pragma once
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "candwnd/CandLayout.h"

using CandRowRef = const std::vector<std::string>*;

// The three fonts text is measured in.
enum class TextFont { Hz, En, Tip };

class TextMeasurer {
public:
    virtual SIZE Extent(TextFont font, const char* text, int len) = 0;

protected:
    ~TextMeasurer() = default;
};

// Length of the leading Chinese part of a composition text: whole double-byte
// characters up to the first ASCII byte or pinyin letter with a tone mark
// (lead byte 0xA8) at an even offset; never past the text's end.
size_t CompositionHeadLength(const char* text, size_t len);

struct MeasureInput {
    const char* comp = "";
    size_t compLen = 0;
    int nDrawMethod = 0;
    int nFontSize = 0;
    int nCompMargin = 5;
    BOOL bTag = 0;
    const std::string* firstLibName = nullptr;  // null: no word-library name known
    int nWordLibCount = 0;
    const CandRowRef* rows = nullptr;
    size_t nRows = 0;
    int nShowRows = 0;
    int nCurRow = -1;
    BOOL bHasEditBox = 0;
};

// Width and height of the composition text alone (no margins).
SIZE MeasureCompText(const char* comp, size_t len, int nDrawMethod, int nFontSize, TextMeasurer& m);
// The measuring pass: empties the grid's rows (keeping the row headers) and
// sizes the composition area, the row headers, the cells and the controls.
void MeasureCells(CCandLayout& layout, const MeasureInput& in, TextMeasurer& m);

struct ArrangeInput {
    BOOL bHorizontal = 0;
    int nDrawMethod = 0;
    BOOL bTag = 0;
    BOOL bHasEditBox = 0;
    int nPYHeight = 6;
    int nPYleftDistance = 6;
    int nHZleftDistance = 6;
    int nDivLine = 3;
    int nPYBottomGap = 3;
    int nCandGap = 11;
    int nRowGap = 6;
    int nRowHeadGap = 16;
    int nFontSize = 0;
    int nBarBackgroundWidth = 0;  // 0 while the bar background is not loaded
};

// The arranging pass: positions every measured element; returns the window size.
SIZE ArrangeCells(CCandLayout& layout, const ArrangeInput& in);

// The hit code of a client point; *pHit receives the hit value for
// HIT_CANDIDATE and HIT_ROWHEAD. A null client rectangle counts as empty.
int HitTestLayout(const CCandLayout& layout, const RECT* pClient, POINT pt, WORD* pHit);

// The one rule for which rows are visible, used by measuring, painting and
// the hit test's row numbers alike: among the first nWordLibCount rows, those
// holding candidates (in a bar skin only the current row), at most nShowRows
// of them (0: no limit). f(engine row, visible row) is called for each in
// order and returns false to stop.
struct VisibleRows {
    const CandRowRef* rows = nullptr;
    size_t nRows = 0;
    int nWordLibCount = 0;
    BOOL bBarSkin = 0;
    int nCurRow = -1;
    int nShowRows = 0;
};
template <class F>
void ForEachVisibleRow(const VisibleRows& in, F f)
{
    const size_t limit = in.nWordLibCount > 0 ? std::min(in.nRows, size_t(in.nWordLibCount)) : 0;
    UINT v = 0;
    for (size_t r = 0; r < limit; ++r) {
        if (!in.rows[r] || in.rows[r]->empty() || (in.bBarSkin && int(r) != in.nCurRow))
            continue;
        if (!f(r, v))
            return;
        ++v;
        if (int(v) == in.nShowRows)
            return;
    }
}

// Engine row index of visible row v: the v-th row (from 0) that holds
// candidates among the first nLimit rows, or ROW_NONE. In a bar skin the only
// visible row is the current one.
constexpr UINT ROW_NONE = 0xFFFFFFFFu;
UINT VisibleRowToEngineRow(const CandRowRef* rows, size_t nRows, int nWordLibCount, UINT v,
                           BOOL bBarSkin, int nCurRow);
