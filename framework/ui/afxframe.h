// The frame shell: a top-level window of the framework's frame class with a
// toolbar in a rebar at the top, a status bar at the bottom and one client
// window (id AFX_IDW_PANE_FIRST) between them, laid out on WM_SIZE and
// whenever a bar is shown or hidden. Menu prompts and toolbar tooltips come
// from the command's string resource: "prompt\ntooltip".
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "afxwnd.h"

// Bar styles of the framework (kept by the bar object, not by the window).
#define AFX_CBRS_TOOLTIPS 0x0010
#define AFX_CBRS_FLYBY 0x0020

class CToolBar : public CWnd {
public:
    BOOL CreateEx(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    // Buttons from a toolbar resource (each button shows image i for its i-th
    // non-separator entry); FALSE when the resource is missing or malformed.
    BOOL LoadToolBar(UINT nIDResource);
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }

private:
    DWORD m_dwBarStyle = 0;
};

class CReBar : public CWnd {
public:
    BOOL Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    // Adds the bar as a band sized to its buttons.
    BOOL AddBar(CWnd* pBar, UINT fBandStyle);
};

class CStatusBar : public CWnd {
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
    // Pane 0 is the message pane (ID_SEPARATOR); the indicator ids
    // ID_INDICATOR_CAPS, _NUM and _SCRL show their key's state.
    BOOL SetIndicators(const UINT* ids, int n);
    void SetPaneText(int nPane, const char* text);
    void LayoutPanes();
    // Shows each lock key's indicator while the key is toggled on.
    void UpdateIndicators();

private:
    std::vector<UINT> m_ids;
    std::vector<std::string> m_shown;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Registers the frame class (icon nIDResource) and creates the window with
    // menu and accelerators nIDResource. The caption is the first field of
    // string nIDResource, followed by " - " and the document title when the
    // style holds FWS_ADDTOTITLE.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, const char* pszDocTitle);

    void RecalcLayout();
    void ShowControlBar(CWnd* pBar, BOOL bShow);
    void SetMessageText(const char* text);
    // Idle work of the run loop: the status bar's indicators.
    virtual void OnIdle();
    // Posts the quit message that ends the run loop, marked as the frame's.
    void PostQuitFromFrame(int nExitCode);

    HACCEL m_hAccelTable = nullptr;
    bool m_bQuitPosted = false;

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // WM_CREATE: the base creates the client (OnCreateClient); -1 stops the creation.
    virtual int OnCreate(CREATESTRUCTA* lpcs);
    virtual BOOL OnCreateClient(CREATESTRUCTA* lpcs);
    // Commands (menu, accelerator, toolbar); TRUE when handled. The base
    // handles ID_APP_EXIT (WM_CLOSE) and the two View toggles.
    virtual BOOL OnCommand(UINT nID);
    virtual void OnClose();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // The bars the shell lays out and toggles; set by the derived frame.
    CToolBar* m_pToolBar = nullptr;
    CReBar* m_pReBar = nullptr;
    CStatusBar* m_pStatusBar = nullptr;

private:
    BOOL OnNotify(NMHDR* hdr, LRESULT* pResult);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hMenu);
    void OnInitMenuPopup(HMENU hMenu);
    std::string m_strIdle;
};

// The application's main window: the frame created last, until it is destroyed.
CFrameWnd* AfxGetMainFrame();
