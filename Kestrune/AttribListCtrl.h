// The settings grid: the lower right pane, the rows of the shown page.
#pragma once
#include <string>
#include <vector>
#include "ui/afxview.h"
#include "Kestrune/HostCommand.h"

class ST_Img_Attrib_ListCtrl : public CListView {
public:
    // Keeps the caller's callback; the folder holds the key tables.
    void SetHostCallback(HostCommandProc callback, const std::string& installDir);
    // Calls the caller's callback when there is one: 1 when it returned non-zero.
    int NotifyHost(HWND hWnd, int command);
    // The hotkey command ids of the run's pages.
    std::vector<std::string>& HotkeyIds() { return m_hotkeyIds; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

private:
    HostCommandProc m_pfnHost = nullptr;
    std::string m_strInstallDir;
    std::vector<std::string> m_hotkeyIds;
};
