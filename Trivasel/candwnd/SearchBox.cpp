// The search box, the shared hidden popup that hosts the boxes, the web search
// and the window-message hook of the core's candidate windows.
#include "candwnd/SearchBox.h"
#include <string>
#include "candwnd/CandidateWindow.h"
#include "candwnd/SearchText.h"
#include "candwnd/OpenUrl.h"
#include "candwnd/UIProperty.h"

namespace {

constexpr UINT kFirstEditId = 1000;
// Both ends of the range are included. Box ids start at the same number without clashing, because
// a box sends its notifications to its parent, the popup, and not to the candidate window that
// handles these commands.
constexpr UINT kFirstReloadCommand = 1000;
constexpr UINT kLastReloadCommand = 1006;
// Limits only the query sent with Enter; SearchWeb passes its text on without this cut.
constexpr size_t kEnterQueryMax = 64;

LRESULT CALLBACK SearchPopupWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

std::string WindowText(HWND hWnd)
{
    int len = ::GetWindowTextLengthA(hWnd);
    if (len <= 0) return std::string();
    // The extra character is room for the terminator that GetWindowTextA writes. The resize below
    // removes it, and also any excess when the reported length was larger than the text really
    // copied.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    int got = ::GetWindowTextA(hWnd, &text[0], len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// A window can be destroyed only by the thread that created it, so ReleaseSearchBoxes asks this
// before choosing how to let a window go.
bool OnThisThread(HWND hWnd)
{
    return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

// ---------------------------------------------------------------------------
// CMyEdit
// ---------------------------------------------------------------------------

void CMyEdit::SetTargets(HWND hWndFocusBack, HWND hWndPopup)
{
    m_hWndFocusBack = hWndFocusBack;
    m_hWndPopup = hWndPopup;
}

void CMyEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN) {
        // The focus goes back only to a window that exists: never to nothing.
        if (m_hWndFocusBack && ::IsWindow(m_hWndFocusBack)) ::SetFocus(m_hWndFocusBack);
        // Moving the focus above may already have run OnKillFocus, which hides the box and popup
        // and ends the edit. Hiding keeps the text, so it can still be read here.
        const std::string query = GbkPrefix(WindowText(m_hWnd), kEnterQueryMax);
        OpenUrlShown(SearchAddress(query).c_str(), SW_SHOW);
        if (m_hWndPopup && ::IsWindow(m_hWndPopup)) ::ShowWindow(m_hWndPopup, SW_HIDE);
        ShowWindow(SW_HIDE);
    }
    Default();
}

void CMyEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    ShowWindow(SW_HIDE);
    // The popup is shared: when the focus moves on to another window's box in
    // it, the popup stays for that box.
    HWND parent = ::GetParent(m_hWnd);
    const HWND hNew = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
    // The popup stays up only if the window gaining the focus is another child of it. A null hNew,
    // as when the focus leaves for another program, hides it.
    if (parent && !(hNew && ::GetParent(hNew) == parent)) ::ShowWindow(parent, SW_HIDE);
    if (m_pOwner) m_pOwner->EndSearchEdit(this, hNew);
}

void CMyEdit::OnSetFocus(CWnd*)
{
    Default();
}

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

SearchEditRecord* CCandidateWindow::FindEditRecord(HWND hWnd) const
{
    auto it = m_mapEdit.find(hWnd);
    return it == m_mapEdit.end() ? nullptr : it->second;
}

BOOL CCandidateWindow::HasEditBox(HWND hWnd) const
{
    return FindEditRecord(hWnd) != nullptr;
}

BOOL CCandidateWindow::IsEditActive(HWND hWnd) const
{
    const SearchEditRecord* rec = FindEditRecord(hWnd);
    // The flag alone is not enough: the popup can be destroyed along with another window, and this
    // box with it.
    return rec && rec->bActive && EditBoxAlive(rec);
}

void CCandidateWindow::EndSearchEdit(const CMyEdit* pBox, HWND hNewFocus)
{
    if (!m_nEditMode) return;
    // Another window's box taking over has made its own window the owner.
    const SearchEditRecord* rec = FindEditRecord(m_hEditOwner);
    // Only the box of the current owner may end the edit; a late focus loss from any other box
    // changes nothing.
    if (!rec || rec->pEdit != pBox) return;
    // Focus landing on the popup itself still counts as editing.
    if (hNewFocus && hNewFocus == m_hPopup) return;
    // The user went back to the application before any display update saw
    // the box focused: no update would ever end this edit.
    m_nEditMode = 0;
    m_hEditOwner = nullptr;
}

// ---------------------------------------------------------------------------
// Popup and boxes
// ---------------------------------------------------------------------------

void CCandidateWindow::CreateSearchPopup()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SearchPopupWndProc;
    wc.hInstance = hInst;
    wc.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = m_pszPopupClass;
    // A class left from an earlier call is reused, since the popup may be created many times while
    // its class is registered once.
    if (!::RegisterClassExA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;

    // Detach lets go of the old handle without destroying anything, leaving the wrapper free to
    // attach the new one.
    if (m_wndPopup.GetSafeHwnd()) m_wndPopup.Detach();
    // The size here is provisional; PlaceEditBox moves and sizes the popup before BeginSearchEdit
    // shows it.
    m_hPopup = ::CreateWindowExA(WS_EX_TOOLWINDOW, m_pszPopupClass, "", WS_POPUP, 0, 0, 100, 2 * m_nTipSize,
                                 nullptr, nullptr, hInst, nullptr);
    if (m_hPopup) {
        m_wndPopup.Attach(m_hPopup);
        ::ShowWindow(m_hPopup, SW_HIDE);
    } else {
        ::MessageBoxA(nullptr, "窗口创建失败", nullptr, MB_OK);
    }
}

CMyEdit* CCandidateWindow::CreateSearchEdit(UINT nId)
{
    if (!m_hPopup || !::IsWindow(m_hPopup)) return nullptr;
    CMyEdit* pEdit = new CMyEdit;
    // The owner is set before the window exists, so a focus message handled by the box can always
    // reach EndSearchEdit.
    pEdit->m_pOwner = this;
    m_pCurEdit = pEdit;
    if (!pEdit->Create(WS_CHILD | ES_AUTOHSCROLL, RECT{0, 0, 120, 16}, &m_wndPopup, nId)) {
        m_pCurEdit = nullptr;
        delete pEdit;
        return nullptr;
    }
    pEdit->SetFont(m_fontEdit.GetSafeHandle(), TRUE);
    // The caller takes over the object and must store it in a record, whose cleanup deletes it.
    return pEdit;
}

BOOL CCandidateWindow::EnsureEditBox(SearchEditRecord* rec)
{
    if (!rec) return FALSE;
    if (EditBoxAlive(rec)) return TRUE;
    // The popup went with another window: make it and this window's box again.
    if (!m_bNotInExcel) return FALSE;
    if (!m_hPopup || !::IsWindow(m_hPopup)) CreateSearchPopup();
    // The new box is made before the old object is deleted, so a failure leaves the record as it
    // was. The record keeps its id, and the new box starts out inactive.
    CMyEdit* pEdit = CreateSearchEdit(rec->nId);
    if (!pEdit) return FALSE;
    delete rec->pEdit;
    rec->pEdit = pEdit;
    rec->bActive = 0;
    return TRUE;
}

void CCandidateWindow::DestroySearchPopup()
{
    if (m_wndPopup.GetSafeHwnd()) m_wndPopup.Detach();
    // Destroying the popup destroys the child boxes of all records, but their CMyEdit objects stay
    // in the map until EnsureEditBox replaces them or their record is released.
    if (m_hPopup && ::IsWindow(m_hPopup)) ::DestroyWindow(m_hPopup);
    // Forget the handle: another window's record must not find a dead popup,
    // and every box it hosted is gone with it.
    m_hPopup = nullptr;
    for (auto& entry : m_mapEdit) entry.second->bActive = 0;
    m_nEditMode = 0;
    m_hEditOwner = nullptr;
}

void CCandidateWindow::ReleaseSearchBoxes()
{
    // At library unload nothing may be left pointing into the library: boxes
    // are destroyed (or handed back their own procedure when they belong to
    // another thread), the popup is destroyed and its class unregistered.
    for (auto& entry : m_mapEdit) {
        SearchEditRecord* rec = entry.second;
        if (rec->pEdit) {
            HWND hBox = rec->pEdit->GetSafeHwnd();
            // UnsubclassWindow also covers a box whose window is already gone, so the object is
            // detached in either case before it is deleted.
            if (hBox && ::IsWindow(hBox) && OnThisThread(hBox)) rec->pEdit->DestroyWindow();
            else rec->pEdit->UnsubclassWindow();
            delete rec->pEdit;
        }
        delete rec;
    }
    m_mapEdit.clear();
    m_pCurEdit = nullptr;
    if (m_wndPopup.GetSafeHwnd()) m_wndPopup.Detach();
    if (m_hPopup && ::IsWindow(m_hPopup)) {
        if (OnThisThread(m_hPopup)) {
            ::DestroyWindow(m_hPopup);
        } else {
            ::SetWindowLongPtrA(m_hPopup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcA));
        }
    }
    m_hPopup = nullptr;
    ::UnregisterClassA(m_pszPopupClass, AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------

void CCandidateWindow::SearchWeb(CWnd* pWnd)
{
    if (!pWnd) return;
    std::string query;
    const SearchEditRecord* rec = FindEditRecord(pWnd->GetSafeHwnd());
    // Text typed into an active box replaces the composition entirely, even when it is empty.
    // Without an active box the query is the composition's Chinese part followed by the first
    // candidate of the current row.
    if (rec && rec->bActive && EditBoxAlive(rec)) {
        query = WindowText(rec->pEdit->GetSafeHwnd());
    } else {
        if (m_pProperty) {
            const CoreString& comp = m_pProperty->strComp;
            query = CompositionChinesePart(comp.data(), comp.length());
        }
        // The row index is checked at both ends because it can be negative or past the rows held
        // now; the query then consists of the composition part alone.
        if (m_nCurRow >= 0 && static_cast<size_t>(m_nCurRow) < m_vecRows.size()) {
            const auto* row = m_vecRows[static_cast<size_t>(m_nCurRow)];
            if (row && !row->empty()) query += CandidateQuery((*row)[0].c_str());
        }
    }
    OpenUrl(SearchAddress(query).c_str());
}

void CCandidateWindow::BeginSearchEdit(CWnd* pWnd)
{
    if (!pWnd) return;
    SearchEditRecord* rec = FindEditRecord(pWnd->GetSafeHwnd());
    // May recreate the popup and the box, so m_hPopup and rec->pEdit must not be read before this
    // call.
    if (!rec || !EnsureEditBox(rec)) return;
    m_nEditMode = 1;
    // The owner has to change before SetFocus below. That call takes the focus from another
    // window's box, whose EndSearchEdit then finds a different owner and leaves the new edit
    // running.
    m_hEditOwner = pWnd->GetSafeHwnd();
    // Set at each start, as both the application's focus window and the popup may have changed
    // since the last edit.
    rec->pEdit->SetTargets(m_pProperty ? m_pProperty->hWndFocus : nullptr, m_hPopup);
    // Placing comes before showing, so the popup doesn't appear at its previous position first.
    PlaceEditBox(pWnd, TRUE);
    rec->pEdit->SetWindowText("");
    ::ShowWindow(m_hPopup, SW_SHOW);
    rec->pEdit->ShowWindow(SW_SHOW);
    rec->pEdit->SetFocus();
}

void CCandidateWindow::PlaceEditBox(CWnd* pWnd, BOOL bRepaint)
{
    if (!pWnd) return;
    const SearchEditRecord* rec = FindEditRecord(pWnd->GetSafeHwnd());
    if (!rec || !EditBoxAlive(rec) || !m_hPopup) return;
    POINT pt{m_layout.m_ptEdit.x, m_layout.m_ptEdit.y};
    const SIZE sz = m_layout.m_szEdit;
    // The layout holds client coordinates, while the popup is a top-level window placed in screen
    // coordinates. The box is its child and fills it from (0, 0).
    pWnd->ClientToScreen(&pt);
    ::MoveWindow(m_hPopup, pt.x, pt.y, sz.cx, sz.cy, bRepaint);
    rec->pEdit->MoveWindow(0, 0, sz.cx, sz.cy, bRepaint);
}

void CCandidateWindow::KeepRectWhileEditing(CWnd* pWnd, RECT* pRect)
{
    if (!pWnd || !pRect || !m_pProperty) return;
    const SearchEditRecord* rec = FindEditRecord(pWnd->GetSafeHwnd());
    // The rectangle is overwritten only while the recorded focus window is this window's own box;
    // in all other cases the caller's value stands.
    if (rec && EditBoxAlive(rec) && m_pProperty->hWndFocus == rec->pEdit->GetSafeHwnd())
        pWnd->GetWindowRect(pRect);
}

// ---------------------------------------------------------------------------
// Window messages of the core's candidate windows
// ---------------------------------------------------------------------------

LRESULT CCandidateWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd || !::IsWindow(hWnd)) return 0;
    switch (message) {
    case WM_CREATE:
        // The lookup keeps a repeated WM_CREATE from overwriting, and so leaking, an existing
        // record.
        if (m_bNotInExcel && m_bEditShow && !FindEditRecord(hWnd)) {
            if (!m_hPopup || !::IsWindow(m_hPopup)) CreateSearchPopup();
            // The first record gets 1000; with two records held the next gets 1002.
            const UINT nId = kFirstEditId + static_cast<UINT>(m_mapEdit.size());
            CMyEdit* pEdit = CreateSearchEdit(nId);
            // No record is stored on failure, so HasEditBox reports false for this window.
            if (!pEdit) break;
            SearchEditRecord* rec = new SearchEditRecord;
            rec->hOwner = hWnd;
            rec->pEdit = pEdit;
            rec->nId = nId;
            rec->bActive = 0;
            m_mapEdit[hWnd] = rec;
        }
        break;
    case WM_DESTROY: {
        auto it = m_mapEdit.find(hWnd);
        if (it != m_mapEdit.end()) {
            SearchEditRecord* rec = it->second;
            // The record leaves the map before its box is destroyed: if that makes the box lose
            // the focus, EndSearchEdit finds no record and returns, and the owner fields are reset
            // below.
            m_mapEdit.erase(it);
            if (rec->pEdit) {
                rec->pEdit->DestroyWindow();
                if (m_pCurEdit == rec->pEdit) m_pCurEdit = nullptr;
                delete rec->pEdit;
            }
            delete rec;
        }
        if (m_hEditOwner == hWnd) {
            m_nEditMode = 0;
            m_hEditOwner = nullptr;
        }
        m_mapShape.erase(hWnd);
        // The popup is shared, so this also takes away the boxes of the other windows.
        // EnsureEditBox rebuilds each one when its window next begins an edit.
        if (m_hPopup && ::IsWindow(m_hPopup)) DestroySearchPopup();
        break;
    }
    case WM_SHOWWINDOW:
        // The window is being hidden already: hiding it again from here would
        // make the system activate and focus it while it goes.
        if (wParam == 0) {
            if (m_hPopup && ::IsWindow(m_hPopup) && ::IsWindowVisible(m_hPopup)) ::ShowWindow(m_hPopup, SW_HIDE);
            // Once the flag is cleared, SearchWeb goes back to the composition and moves of the
            // window no longer reposition the box.
            if (SearchEditRecord* rec = FindEditRecord(hWnd)) rec->bActive = 0;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // The popup is not a child of the candidate window and doesn't move with it, so it is put
        // back over the edit area after each move or resize.
        if (IsEditActive(hWnd)) PlaceEditBox(CWnd::FromHandle(hWnd), TRUE);
        break;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id >= kFirstReloadCommand && id <= kLastReloadCommand) {
            CWnd* pWnd = CWnd::FromHandle(hWnd);
            const CString strInstallDir = m_strInstallDir;  // LoadSkin assigns the field
            LoadSkin(strInstallDir.c_str(), 0, nullptr);
            // The order matters: the layout is measured after the skin is loaded, and the size
            // that arranging returns is what the window is placed with.
            MeasureLayout(pWnd);
            const SIZE size = ArrangeLayout(pWnd);
            PlaceWindow(pWnd, size);
            ::InvalidateRect(hWnd, nullptr, TRUE);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}
