/*
 * Gives the module its strings, message boxes and message loop. AfxRunFrameLoop alternates between
 * idle work on an empty queue and one message at a time, which PreTranslate may consume before
 * dispatch. The frame object must outlive the loop, as it is still read after its window is
 * destroyed.
 */
#include "ui/afxrun.h"
#include "ui/afxframe.h"
#include "ui/afxres.h"
#include "afxmodule.h"
#include "afxwnd.h"
#include <vector>

std::string AfxLoadString(UINT id)
{
    // LoadStringA with a zero size hands out the resource's own UTF-16 text;
    // the ANSI form needs a buffer, grown until the text fits.
    std::vector<char> buf(256);
    for (;;) {
        int n = ::LoadStringA(AfxGetInstanceHandle(), id, buf.data(), static_cast<int>(buf.size()));
        if (n <= 0) return std::string();
        // A nearly full buffer counts as cut off: with 256 bytes up to 253 are accepted, while 254
        // leads to a retry with 1024. At 65536 bytes the text is taken as it is.
        if (static_cast<size_t>(n) + 2 < buf.size() || buf.size() >= 65536) return std::string(buf.data(), n);
        buf.resize(buf.size() * 4);
    }
}

std::string AfxStringField(const std::string& text, int n)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) return std::string();
        start = nl + 1;
    }
    // For "prompt\ntooltip" field 0 is "prompt"; field 1 starts at 7 and runs to the end, since
    // substr clamps the huge length that a missing newline gives.
    return text.substr(start, text.find('\n', start) - start);
}

int AfxMessageBox(const char* text, UINT type, const char* caption, HWND owner)
{
    std::string title = caption ? std::string(caption) : AfxLoadString(AFX_IDS_APP_TITLE);
    if (!owner) {
        if (CFrameWnd* f = AfxGetMainFrame()) owner = f->GetSafeHwnd();
    }
    return ::MessageBoxA(owner, text ? text : "", title.c_str(), type);
}

namespace {
bool PreTranslate(CFrameWnd* frame, MSG& msg)
{
    HWND top = frame->GetSafeHwnd();
    for (HWND h = msg.hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(&msg)) return true;
        if (h == top) break;
    }
    // TranslateAccelerator sends the command to the frame, whichever child has the focus; windows
    // outside the frame keep their keys.
    if (top && frame->m_hAccelTable && (msg.hwnd == top || ::IsChild(top, msg.hwnd)))
        return ::TranslateAcceleratorA(top, frame->m_hAccelTable, &msg) != 0;
    return false;
}
}  // namespace

AfxLoopResult AfxRunFrameLoop(CFrameWnd* pFrame)
{
    AfxLoopResult res;
    bool idle = true;
    MSG msg;
    for (;;) {
        // PM_NOREMOVE leaves a waiting message for GetMessage. After one idle pass the loop blocks
        // there until something arrives.
        if (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (pFrame->GetSafeHwnd()) pFrame->OnIdle();
            CWnd::DeleteTempMap();
            idle = false;
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            res.bQuit = got == 0;
            res.nExitCode = static_cast<int>(msg.wParam);
            res.bPostedByFrame = pFrame->m_bQuitPosted;
            break;
        }
        if (!PreTranslate(pFrame, msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // A paint or the caret's blink alone calls for no further idle pass.
        if (msg.message != WM_PAINT && msg.message != 0x0118) idle = true;
        // Checked after each message, because its handling may have destroyed the window.
        if (!pFrame->GetSafeHwnd() && !pFrame->m_bQuitPosted) {
            res.bFrameGone = true;
            break;
        }
    }
    CWnd::DeleteTempMap();
    return res;
}
