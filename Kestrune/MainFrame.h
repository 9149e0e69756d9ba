// The settings window: toolbar in a rebar, status bar, and two static
// splitters holding the page tree, the skin chooser and the settings grid.
#pragma once
#include <memory>
#include <string>
#include "ui/afxframe.h"
#include "ui/afxholders.h"
#include "ui/afxsplit.h"
#include "Kestrune/HostCommand.h"
#include "Kestrune/model/AttribData.h"

class CKestruneDoc;
class J_TreeView;
class J_SkinListView;
class ST_Img_Attrib_ListCtrl;

// Sent by the views to the frame.
#define WM_SELECT_PAGE (WM_USER + 1000)  // wParam: page index (-1: none); result: page shown
#define WM_SELECT_SKIN (WM_USER + 1001)  // wParam 0: lParam names the selected skin; 1: apply it now

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(CKestruneDoc* pDoc);
    ~CMainFrame() override;

    BOOL LoadAll(HostCommandProc callback);
    BOOL ShowPage(int page);
    BOOL SavePage(int page);
    J_TreeView* GetTreeView() const;
    J_SkinListView* GetSkinList() const;
    ST_Img_Attrib_ListCtrl* GetAttribList() const;

    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitterRight;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBar m_wndReBar;
    CImageList m_imgToolBar;
    CImageList m_imgToolBarHot;
    std::string m_strInstallDir;
    J_AttribData m_attribData;
    J_TreeView* m_pTreeView = nullptr;
    ST_Img_Attrib_ListCtrl* m_pAttribList = nullptr;
    J_SkinListView* m_pSkinList = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    int OnCreate(CREATESTRUCTA* lpcs) override;
    BOOL OnCreateClient(CREATESTRUCTA* lpcs) override;
    BOOL OnCommand(UINT nID) override;
    void OnClose() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSavePage();
    void OnRestoreDefaults();
    LRESULT OnSelectSkin(WPARAM wParam, LPARAM lParam);
    void LoadPagesAndSkins();
    int SelectedPage() const;
    std::string ListIniPath() const { return m_strInstallDir + "list.ini"; }

    CKestruneDoc* m_pDoc;
    // The pane objects; their windows go with the frame's.
    std::unique_ptr<J_TreeView> m_tree;
    std::unique_ptr<J_SkinListView> m_skins;
    std::unique_ptr<ST_Img_Attrib_ListCtrl> m_grid;
};
