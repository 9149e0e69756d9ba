// The one window object of the library: it serves every candidate window the
// core routes to the window exports. Skin settings, bitmaps, regions and fonts
// belong to it from one skin load to the next. Its members live in the files
// named at each group below (all in Trivasel/candwnd); construction, the
// destructor and the host-process test in CandidateWindow.cpp.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "afxwin.h"
#include "candwnd/CandLayout.h"
#include "candwnd/OpenUrl.h"
#include "candwnd/PaintCache.h"

struct UIProperty;
struct SearchEditRecord;
class CMyEdit;

// Tables built at library load (defined in TrivaselApp.cpp, in load order).
constexpr int SKIN_KEY_COUNT = 16;
constexpr int SKIN_BITMAP_COUNT = 8;
constexpr int COLOR_KEY_COUNT = 6;
extern CString g_strSkinKeys[SKIN_KEY_COUNT];
extern CString g_strSkinDefaults[SKIN_KEY_COUNT];
extern CString g_strSkinBitmaps[SKIN_BITMAP_COUNT];
extern CString g_strColorKeys[COLOR_KEY_COUNT];
extern const COLORREF g_colorDefaults[COLOR_KEY_COUNT];

// Indexes into g_strSkinKeys / g_strSkinDefaults.
enum SkinKey {
    SK_HORIZON, SK_FONTSIZE, SK_HZFONT, SK_ENFONT, SK_SKINNAME, SK_TIPSIZE, SK_TAG, SK_TOOLTIP,
    SK_EDITSHOW, SK_LAYER, SK_LEFT, SK_TOP, SK_RIGHT, SK_BOTTOM, SK_DRAWMETHOD, SK_WNDPICTUREPATH,
};
// Indexes into m_hSkinBitmaps / g_strSkinBitmaps.
enum SkinBitmap {
    SKINBMP_FRAME, SKINBMP_PANELS, SKINBMP_DIVIDER, SKINBMP_SEARCH, SKINBMP_DOWN, SKINBMP_UP, SKINBMP_LEFT, SKINBMP_RIGHT,
};
// Indexes into m_hRgnCorner.
enum CornerRgn { CORNER_TOPLEFT, CORNER_BOTTOMLEFT, CORNER_TOPRIGHT, CORNER_BOTTOMRIGHT };
// Indexes into m_crColors / g_strColorKeys.
enum SkinColor { SKINCO_PY, SKINCO_FIRSTITEM, SKINCO_OTHERITEMS, SKINCO_CURSOR, SKINCO_NOCURCAND, SKINCO_FOCUS };

constexpr COLORREF SKIN_TRANSPARENT = 0xFF00FF;
extern const char* const DEFAULT_SKIN_NAME;   // "蓝色心情"

// Host-process test: TRUE when the upper-cased (GBK-aware) path contains "EXCEL.EXE".
BOOL PathNamesExcel(const char* path);
// A module's file name read into a buffer of nSize bytes: at most nSize bytes,
// always terminated, also when the path fills the buffer.
CString ModuleFilePath(HMODULE hModule, DWORD nSize);
// The host executable's full path (at most MAX_PATH bytes).
CString GetHostExePath();

class CCandidateWindow {
public:
    CCandidateWindow();
    ~CCandidateWindow();
    CCandidateWindow(const CCandidateWindow&) = delete;
    CCandidateWindow& operator=(const CCandidateWindow&) = delete;

    // ---- skin settings and skin loading (SkinLoad.cpp; FreeSkinObjects: CandidateWindow.cpp) ----
    int LoadSkin(const char* pszInstallDir, UINT nReload, CWnd* pWnd);
    void WriteGlobalDefaults(CString strInstallDir);
    void ReadSkinSettings(CString strSkinDir);
    void FreeSkinObjects();

    // ---- skin bitmaps, corner masks, fonts (SkinBitmaps.cpp, SkinFonts.cpp) ----
    HBITMAP LoadSkinBitmap(const CString& strFileName);
    BOOL LoadSkinBitmaps();
    void BuildCornerRegions(HRGN* phTopLeft, HRGN* phBottomLeft, HRGN* phTopRight, HRGN* phBottomRight,
                            HBITMAP hFrame);
    void CreateSkinFonts(CWnd* pWnd);
    void DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, short xStart, short yStart, COLORREF cTransparentColor);

    // ---- window shape (WindowShape.cpp) ----
    // The skin's shape: the client rectangle less the corner masks.
    void ApplyWindowRegion(CWnd* pWnd);
    // The skin's shape less the layout's edit area, so that the search box shows through.
    void ExcludeEditRegion(CWnd* pWnd);
    // The skin's shape, less the edit area while the window's box is active.
    void OnSize(CWnd* pWnd, UINT nType, int cx, int cy);
    // Gives the window the skin's shape, less the edit area when bCutEdit is
    // set; nothing when the window already has that shape at its size.
    void ShapeWindow(CWnd* pWnd, BOOL bCutEdit);
    // The shapes given so far no longer hold (new corner masks).
    void ForgetWindowShapes();

    // ---- opening a web address (OpenUrl.cpp, declared in candwnd/OpenUrl.h) ----
    void OpenUrl(const char* pszUrl) { ::OpenUrl(pszUrl); }

    // ---- layout, display record, placement, painting ----
    // Measuring and arranging: Measure.cpp (over the plain functions of Arrange.cpp).
    SIZE MeasureCompositionText(CWnd* pWnd);
    void MeasureLayout(CWnd* pWnd);
    SIZE ArrangeLayout(CWnd* pWnd);
    // The display record, rows, placement and hit tests: DisplayRecord.cpp.
    void SetProperty(UIProperty* prop);
    BOOL ShouldShow(CWnd* pWnd);
    void RefreshRows(UINT nRows);
    void PlaceWindow(CWnd* pWnd, SIZE size);
    // FALSE when either visible row names no row reference or row-order entry.
    BOOL SwapRows(CWnd* pWnd, UINT nVisibleA, UINT nVisibleB);
    int HitTest(const RECT* pClient, POINT pt, WORD* pHit);
    // The engine row of a visible row, or 0xFFFFFFFF when no row holds it.
    UINT VisibleRowToIndex(UINT nVisible);
    // Painting: Paint.cpp.
    void OnPaint(CWnd* pWnd);
    // Composes the whole window into a buffer context (everything OnPaint
    // draws before its one copy to the window); ptMouse in client coordinates.
    // bFrameDrawn: the buffer holds the frame and panels already.
    void ComposeWindow(HDC hdcBuf, HDC hdcPic, CWnd* pWnd, const RECT& rc, POINT ptMouse, bool bFrameDrawn = false);
    void DrawFrame(HDC hdcBuf, HDC hdcPic, CWnd* pWnd, const RECT& rc);
    void PaintBackground(CWnd* pWnd, HDC hdcBuf);
    int DrawNineSlice(CWnd* pWnd, HDC hdc, HBITMAP hBitmap);
    void DrawRectOutline(CWnd* pWnd, HDC hdc, const RECT& rc);
    void DrawSearchHint(CWnd* pWnd, HDC hdc, const RECT& rc);
    void DrawCompositionText(HDC hdc);
    SIZE DrawTextPart(HDC hdc, const char* text, int len, RECT rc, HFONT hFont);
    void DrawCandidates(HDC hdc, POINT ptMouse);
    // Lets go of the buffer and the kept contexts and masks of the skin's
    // pictures (before those pictures are released).
    void ReleasePaintCache();
    // The kept context of a skin picture (one of m_hSkinBitmaps or the bar
    // background); null for any other bitmap.
    HDC KeptPicture(HBITMAP hBitmap);
    // The height DrawFrame gives the composition strip, and everything the
    // drawn frame depends on.
    int FrameTextHeight() const;
    FrameKey MakeFrameKey(int W, int H) const;
    CPaintCache m_paintCache;

    // ---- mouse (MouseHandling.cpp), search box and window messages (SearchBox.cpp) ----
    // Declared here because skin loading (CreateSearchPopup) and OnSize
    // (IsEditActive) call them; defined with the search box.
    void CreateSearchPopup();
    BOOL IsEditActive(HWND hWnd) const;   // the window has a search-box record whose box is active
    // The focus left the box being edited: a pending search edit ends.
    void EndSearchEdit(const CMyEdit* pBox, HWND hNewFocus);

    void OnLButtonDown(UINT nFlags, POINT point, CWnd* pWnd);
    void OnLButtonDownNormal(UINT nFlags, POINT point, CWnd* pWnd);
    void OnLButtonDownBar(UINT nFlags, POINT point, CWnd* pWnd);
    void OnLButtonUp(CWnd* pWnd, UINT nFlags, POINT point);
    void OnMouseMove(CWnd* pWnd, UINT nFlags, POINT point);
    void OnRButtonUp(UINT nFlags, POINT point, CWnd* pWnd);

    void SearchWeb(CWnd* pWnd);
    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void BeginSearchEdit(CWnd* pWnd);
    void PlaceEditBox(CWnd* pWnd, BOOL bRepaint);
    void KeepRectWhileEditing(CWnd* pWnd, RECT* pRect);
    BOOL HasEditBox(HWND hWnd) const;
    CMyEdit* CreateSearchEdit(UINT nId);
    SearchEditRecord* FindEditRecord(HWND hWnd) const;   // looks up, never adds
    // Destroys the boxes and the popup and unregisters the popup class, so
    // that nothing points into the library once it is unloaded.
    void ReleaseSearchBoxes();

private:
    int HitTestWindow(CWnd* pWnd, POINT point, WORD* pHit);   // MouseHandling.cpp
    void SelectCandidate(HWND hWnd, WORD hit);                 // MouseHandling.cpp
    // SearchBox.cpp:
    BOOL EnsureEditBox(SearchEditRecord* rec);   // makes a box whose window is gone again
    void DestroySearchPopup();

    // The shape each window was given last: its client rectangle and the
    // edit area cut out of it (empty for none).
    struct WindowShapeState {
        RECT client;
        RECT cut;
    };
    std::map<HWND, WindowShapeState> m_mapShape;

public:
    // ---- fields, in declaration order ----
    int m_nDragRow = -1;
    int m_nFontSize = 0;
    int m_nTipSize = 0;
    BOOL m_bHorizontal = 0;
    CString m_strHzFont;
    CString m_strEnFont;
    UIProperty* m_pProperty = nullptr;
    int m_nPYHeight = 6;
    int m_nPYBottomGap = 3;
    int m_nPYleftDistance = 6;
    int m_nHZleftDistance = 6;
    int m_nCompMargin = 5;
    int m_nCandGap = 11;
    int m_nFrameCellWidth = 6;
    int m_nFrameCellHeight = 6;
    int m_nRowHeadGap = 16;
    int m_nRowGap = 6;
    int m_nDivLine = 3;
    CString m_strInstallDir;
    CString m_strSkinName;
    HRGN m_hRgnCorner[4] = {};
    HRGN m_hRgnWork = nullptr;
    CFont m_fontHz;
    CFont m_fontEn;
    CFont m_fontTip;
    CFont m_fontEdit;
    int m_nLeft = 80;
    int m_nTop = 0;
    int m_nRight = 360;
    int m_nBottom = 0;
    CString m_strWndPicturePath;
    CCandLayout m_layout;
    BOOL m_bTag = 0;
    BOOL m_bEditShow = 0;
    CString m_strSkinDir;
    HBITMAP m_hSkinBitmaps[SKIN_BITMAP_COUNT] = {};
    COLORREF m_crColors[COLOR_KEY_COUNT] = {};
    std::vector<const std::vector<std::string>*> m_vecRows;
    std::vector<std::string> m_vecLibNames;
    std::map<HWND, SearchEditRecord*> m_mapEdit;
    HWND m_hPopup = nullptr;
    CWnd m_wndPopup;
    const char* m_pszPopupClass = "ZEMQUIComp";
    int m_nEditMode = 0;
    HWND m_hEditOwner = nullptr;
    BOOL m_bNotInExcel = 1;
    CMyEdit* m_pCurEdit = nullptr;
    int m_nCurRow = -1;
    int m_nWordLibCount = 0;
    HBITMAP m_hBarBackground = nullptr;
    int m_nShowRows = 0;
    int m_nDrawMethod = 0;
    RECT m_rcBarSearch = {};
    RECT m_rcBarClose = {};
    RECT m_rcBarLink1 = {};
    RECT m_rcBarLink2 = {};
    RECT m_rcBarEdit = {};
};
