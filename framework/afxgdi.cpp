#include "afxgdi.h"
#include <cstring>

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename)
{
    LOGFONTA lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    AfxCopyFaceName(lf.lfFaceName, lpszFacename);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lf)
{
    return Attach(lf ? ::CreateFontIndirectA(lf) : nullptr);
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject) return FALSE;
    ::DeleteObject(std::exchange(m_hObject, nullptr));
    return TRUE;
}

BOOL CFont::Attach(HFONT h)
{
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

void AfxCopyFaceName(char (&dst)[LF_FACESIZE], const char* src)
{
    std::memset(dst, 0, sizeof(dst));
    if (!src) return;
    size_t n = 0;
    while (src[n]) {
        size_t step = (static_cast<unsigned char>(src[n]) >= 0x80 && src[n + 1]) ? 2 : 1;
        if (n + step > LF_FACESIZE - 1) break;
        n += step;
    }
    std::memcpy(dst, src, n);
}
