// Construction and destruction of the window object; the host-process test.
#include "candwnd/CandidateWindow.h"
#include <cstring>
#include <vector>
#include "GbkText.h"

const char* const DEFAULT_SKIN_NAME = "蓝色心情";

CString ModuleFilePath(HMODULE hModule, DWORD nSize)
{
    // GetModuleFileNameA leaves the buffer unterminated (returning nSize) when
    // the path fills it: keep one byte more and terminate at the length returned.
    std::vector<char> buf(size_t(nSize) + 1, '\0');
    DWORD n = GetModuleFileNameA(hModule, buf.data(), nSize);
    if (n > nSize) n = nSize;
    buf[n] = '\0';
    return CString(buf.data());
}

CString GetHostExePath()
{
    return ModuleFilePath(nullptr, MAX_PATH);
}

BOOL PathNamesExcel(const char* path)
{
    if (!path) return FALSE;
    // Upper-case single-byte characters only: trail bytes of double-byte
    // characters may look like ASCII letters and must stay as they are.
    std::string upper(path);
    GbkAsciiToUpper(&upper[0], upper.size());
    static const char kExcel[] = "EXCEL.EXE";
    for (size_t i = 0; i < upper.size(); i += GbkCharLen(upper.data(), upper.size(), i))
        if (upper.compare(i, sizeof(kExcel) - 1, kExcel) == 0) return TRUE;
    return FALSE;
}

CCandidateWindow::CCandidateWindow()
{
    m_bNotInExcel = PathNamesExcel(GetHostExePath().c_str()) ? 0 : 1;
    m_fontEdit.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

CCandidateWindow::~CCandidateWindow()
{
    ReleaseSearchBoxes();
    FreeSkinObjects();
    AfxDeleteObject(m_hRgnWork);
    m_fontHz.DeleteObject();
    m_fontEn.DeleteObject();
    m_fontTip.DeleteObject();
    m_fontEdit.DeleteObject();
    // The popup window itself is not destroyed here: only its wrapper lets go.
    if (m_hPopup) m_wndPopup.Detach();
}

void CCandidateWindow::FreeSkinObjects()
{
    ReleasePaintCache();   // the kept contexts let go of the pictures first
    AfxDeleteObjects(m_hRgnCorner);
    AfxDeleteObject(m_hBarBackground);
    AfxDeleteObjects(m_hSkinBitmaps);
}
