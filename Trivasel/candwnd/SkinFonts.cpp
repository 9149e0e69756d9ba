// The three skin fonts.
#include "candwnd/CandidateWindow.h"

namespace {
// The Latin font's height search ends at the first height whose "A" is taller
// than the Chinese "啊"; a face that never gets taller must not loop forever.
constexpr int kMaxLatinHeightSteps = 128;

BOOL MakeFont(CFont& font, int height, int weight, const CString& face)
{
    return font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

int LatinFontHeight(HFONT hzFont, int fontSize, const CString& enFace)
{
    ScopedCreateDC dc("DISPLAY");
    if (!dc) return fontSize;
    SIZE cn{};
    {
        ScopedSelectObject sel(dc, hzFont);
        ::GetTextExtentPoint32A(dc, "\xB0\xA1", 2, &cn);
    }
    int h = fontSize;
    for (int step = 0; step < kMaxLatinHeightSteps; ++step) {
        h = fontSize + step;
        CFont trial;
        MakeFont(trial, h, FW_NORMAL, enFace);
        SIZE a{};
        {
            ScopedSelectObject sel(dc, trial);
            ::GetTextExtentPoint32A(dc, "A", 2, &a);  // the letter and its terminating zero
        }
        if (a.cy > cn.cy) break;
    }
    return h;
}
}  // namespace

void CCandidateWindow::CreateSkinFonts(CWnd*)
{
    m_fontHz.DeleteObject();
    m_fontTip.DeleteObject();
    m_fontEn.DeleteObject();

    MakeFont(m_fontHz, m_nFontSize, FW_NORMAL, m_strHzFont);
    MakeFont(m_fontTip, m_nTipSize, FW_NORMAL, m_strHzFont);
    const int enHeight = m_nDrawMethod == 1 ? 16 : LatinFontHeight(m_fontHz, m_nFontSize, m_strEnFont);
    MakeFont(m_fontEn, enHeight, FW_BOLD, m_strEnFont);
}
