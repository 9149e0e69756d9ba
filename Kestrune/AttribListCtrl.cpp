#include "Kestrune/AttribListCtrl.h"

BOOL ST_Img_Attrib_ListCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT;
    return CListView::PreCreateWindow(cs);
}

void ST_Img_Attrib_ListCtrl::SetHostCallback(HostCommandProc callback, const std::string& installDir)
{
    m_pfnHost = callback;
    m_strInstallDir = installDir;
}

int ST_Img_Attrib_ListCtrl::NotifyHost(HWND hWnd, int command)
{
    if (!m_pfnHost) return 0;
    return m_pfnHost(hWnd, command) ? 1 : 0;
}
