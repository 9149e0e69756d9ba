/*
 * Implements the owning font holder, the face-name copy and a count of live GDI objects. Both
 * creation routes end in Attach, which replaces the held font only when a new handle exists.
 */
#include "afxgdi.h"
#include "GbkText.h"

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename)
{
    // Zeroed first, so the face name starts out empty.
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
    // Tested before the old font is deleted: a failed creation returns FALSE and leaves the
    // current font in place.
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

void AfxCopyFaceName(char (&dst)[LF_FACESIZE], const char* src)
{
    // The array reference keeps the field's real size for sizeof; a null name leaves the field
    // empty.
    GbkCopyToBuffer(dst, sizeof(dst), src);
}

long AfxLiveGdiObjects()
{
    long n = 0;
    // Starts at 1 because index 0 would be the null handle.
    for (UINT_PTR i = 1; i <= 0xFFFF; ++i)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++n;
    return n;
}
