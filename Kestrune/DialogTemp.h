// The never-shown dialog that carries one settings run, and the about box.
#pragma once
#include "ui/afxdlg.h"
#include "Kestrune/HostCommand.h"

class CDialogTemp : public CDialog {
public:
    CDialogTemp(DWORD reserved, const char* installDir, int startPage, HostCommandProc callback);

protected:
    BOOL OnInitDialog() override;

private:
    DWORD m_dwReserved;
    const char* m_pszInstallDir;
    int m_nStartPage;
    HostCommandProc m_pfnCallback;
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
