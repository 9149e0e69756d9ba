// The library's global objects, in their load order: one translation unit
// fixes the order of construction (and so the reverse order of destruction).
#include "TrivaselApp.h"
#include "engine/KbEngine.h"

J_CallFuc g_callFuc;

CString g_strSkinKeys[SKIN_KEY_COUNT] = {
    "bHorizon", "FontSize", "HzFont", "EnFont", "SkinName", "TipSize", "bTag", "bToolTip",
    "bEditShow", "nLayer", "nLeft", "nTop", "nRight", "nBottom", "nDrawMethod", "strWndPicturePath",
};
// Index 8 ("bEditShow") is never written by the defaults writer; its reader's default is 1.
CString g_strSkinDefaults[SKIN_KEY_COUNT] = {
    "横排显示", "16", "宋体", "Times New Roman", "蓝色心情", "12", "√", "0",
    "1", "2", "0", "0", "0", "0", "0", "",
};
CString g_strSkinBitmaps[SKIN_BITMAP_COUNT] = {
    "\\Comp_01.bmp", "\\Comp_02.bmp", "\\Comp_03.bmp", "\\Comp_so.bmp",
    "\\down.bmp", "\\up.bmp", "\\left.bmp", "\\right.bmp",
};
CString g_strColorKeys[COLOR_KEY_COUNT] = {
    "coPY", "coFirstItem", "coOtherItems", "coCursor", "coNoCurCand", "coFocus",
};
const COLORREF g_colorDefaults[COLOR_KEY_COUNT] = {
    0x804000, 0x003CFE, 0xBD7900, 0x0141FE, 0x9A9A9A, 0xF7554D,
};

CTrivaselApp theApp;

J_KbEngine g_kbEngine;

CTrivaselApp::CTrivaselApp() : CWinApp(nullptr) {}

CTrivaselApp::~CTrivaselApp() = default;

BOOL CTrivaselApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}
