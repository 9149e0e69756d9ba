// Measuring and arranging for the window: gathers the window object's fields
// into the inputs of the pure passes and measures text in a device context.
#include <algorithm>
#include "candwnd/Arrange.h"
#include "candwnd/CandidateWindow.h"
#include "candwnd/UIProperty.h"

namespace {

// Measures in the window's fonts, selecting each only when it changes; the
// font selected on entry is selected back at the end.
class DcMeasurer : public TextMeasurer {
public:
    // The fonts go in as hz, en, tip, and this order must match the numeric values of TextFont,
    // because Extent uses them as the index. The entry font is read here, before the first
    // selection can replace it.
    DcMeasurer(HDC hdc, HFONT hz, HFONT en, HFONT tip)
        : m_hdc(hdc), m_fonts{hz, en, tip}, m_hEntry(::GetCurrentObject(hdc, OBJ_FONT))
    {
    }
    ~DcMeasurer()
    {
        if (m_hEntry)
            ::SelectObject(m_hdc, m_hEntry);
    }
    // A copy would select the entry font back a second time, perhaps while the other object is
    // still measuring.
    DcMeasurer(const DcMeasurer&) = delete;
    DcMeasurer& operator=(const DcMeasurer&) = delete;

    SIZE Extent(TextFont f, const char* text, int len) override
    {
        HFONT want = m_fonts[int(f)];
        // A null font is skipped, so the text is measured in whichever font was selected last.
        if (want && want != m_hCur) {
            ::SelectObject(m_hdc, want);
            m_hCur = want;
        }
        SIZE sz{0, 0};
        // Empty text and a failed call both give 0 by 0, so the height is zero as well as the
        // width.
        if (len > 0 && !::GetTextExtentPoint32A(m_hdc, text, len, &sz))
            sz = SIZE{0, 0};
        return sz;
    }

private:
    HDC m_hdc;
    HFONT m_fonts[3];
    HGDIOBJ m_hEntry;
    HFONT m_hCur = nullptr;
};

}  // namespace

SIZE CCandidateWindow::MeasureCompositionText(CWnd* pWnd)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return SIZE{0, 0};
    ScopedGetDC dc(pWnd->GetSafeHwnd());
    if (!dc)
        return SIZE{0, 0};
    // Declared after dc, so it is destroyed first and puts the font back while the context is
    // still held.
    DcMeasurer m(dc, m_fontHz, m_fontEn, m_fontTip);
    return MeasureCompText(CompText(m_pProperty), CompLength(m_pProperty), m_nDrawMethod, m_nFontSize, m);
}

void CCandidateWindow::MeasureLayout(CWnd* pWnd)
{
    // Without a window or a context m_layout is left untouched and keeps its earlier measurements.
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    ScopedGetDC dc(pWnd->GetSafeHwnd());
    if (!dc)
        return;
    MeasureInput in;
    in.comp = CompText(m_pProperty);
    in.compLen = CompLength(m_pProperty);
    in.nDrawMethod = m_nDrawMethod;
    in.nFontSize = m_nFontSize;
    in.nCompMargin = m_nCompMargin;
    in.bTag = m_bTag;
    // Taking element 0 of an empty vector is undefined, hence the null pointer.
    in.firstLibName = m_vecLibNames.empty() ? nullptr : &m_vecLibNames[0];
    in.nWordLibCount = m_nWordLibCount;
    in.rows = m_vecRows.data();
    in.nRows = m_vecRows.size();
    in.nShowRows = m_nShowRows;
    in.nCurRow = m_nCurRow;
    in.bHasEditBox = HasEditBox(pWnd->GetSafeHwnd());
    DcMeasurer m(dc, m_fontHz, m_fontEn, m_fontTip);
    MeasureCells(m_layout, in, m);
}

// Works on the cell sizes that MeasureLayout left in m_layout, so that call comes first, as in
// SetProperty and SwapRows. SetProperty hands the returned size to PlaceWindow.
SIZE CCandidateWindow::ArrangeLayout(CWnd* pWnd)
{
    ArrangeInput in;
    in.bHorizontal = m_bHorizontal;
    in.nDrawMethod = m_nDrawMethod;
    in.bTag = m_bTag;
    in.bHasEditBox = pWnd && HasEditBox(pWnd->GetSafeHwnd());
    in.nPYHeight = m_nPYHeight;
    in.nPYleftDistance = m_nPYleftDistance;
    in.nHZleftDistance = m_nHZleftDistance;
    in.nDivLine = m_nDivLine;
    in.nPYBottomGap = m_nPYBottomGap;
    in.nCandGap = m_nCandGap;
    in.nRowGap = m_nRowGap;
    in.nRowHeadGap = m_nRowHeadGap;
    in.nFontSize = m_nFontSize;
    BITMAP bm{};
    // Without a readable background bitmap the width keeps the default that ArrangeInput gives it.
    if (m_nDrawMethod != 0 && m_hBarBackground && ::GetObjectA(m_hBarBackground, sizeof(bm), &bm))
        in.nBarBackgroundWidth = bm.bmWidth;
    return ArrangeCells(m_layout, in);
}
