/*
 * Makes the buttons that lie over the grid's button rows and turns their commands into calls to
 * the host. Layout rebuilds the whole set, so ids start again at 2001 and follow the order of the
 * rows. RunRowButtonCommand looks the id up in kCommands, so the order of the rows on the page
 * decides which service a button asks for.
 */
#include "Kestrune/RowButtons.h"
#include "Kestrune/model/SettingsIni.h"
#include "ui/afxrun.h"

namespace {
constexpr char kQuestionCaption[] = "Borvane拼音";
constexpr char kResultCaption[] = "词库设置";

struct RowButtonCommand {
    UINT id;
    int code;
    const char* question;
    const char* success;  // null: no result shown
    const char* failure;
};
constexpr RowButtonCommand kCommands[] = {
    {2001, HC_BACKUP_USER_WORDLIB, "是否备份用户词库？", "备份成功", "备份失败"},
    {2002, HC_RESTORE_USER_WORDLIB, "是否恢复用户词库？", "恢复成功", "恢复失败"},
    {2003, HC_DELETE_USER_WORDLIB, "是否删除用户词库？", "删除成功", "删除失败"},
    {2004, HC_CHECK_NEW_VERSION, "是否立即检查新版本？", nullptr, nullptr},
};
}  // namespace

CBitmapButton* RowButtonList::AddButton(const RECT& rect, CWnd* pParent)
{
    auto button = std::make_unique<CBitmapButton>();
    button->LoadBitmaps("BUTTONUP", "BUTTONDOWN", "BUTTONDISABLE");
    // With two buttons already made, the next gets 2003.
    const UINT id = IDC_ROW_BUTTON_FIRST + static_cast<UINT>(m_buttons.size());
    if (!button->Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, rect, pParent, id)) return nullptr;
    button->SizeToContent();
    m_pLast = button.get();
    m_buttons.push_back(std::move(button));
    return m_pLast;
}

void RowButtonList::DestroyAll()
{
    // Both pointers refer to objects owned by m_buttons, so they are cleared before those go.
    m_pEnabled = nullptr;
    m_pLast = nullptr;
    for (auto& b : m_buttons)
        if (b->GetSafeHwnd()) b->DestroyWindow();
    m_buttons.clear();
}

void RowButtonList::Layout(const std::vector<RECT>& cellRects, CWnd* pParent)
{
    if (!m_buttons.empty()) DestroyAll();
    for (RECT rc : cellRects) {
        rc.left += 3;
        AddButton(rc, pParent);
    }
}

void RowButtonList::EnableOnly(int k)
{
    CBitmapButton* button = k >= 0 ? At(static_cast<size_t>(k)) : nullptr;
    // The button enabled before is switched off first, unless it is the same one. An index past
    // the end gives null and leaves none enabled.
    if (m_pEnabled && m_pEnabled != button) m_pEnabled->EnableWindow(FALSE);
    m_pEnabled = button;
    if (button) button->EnableWindow(TRUE);
}

bool RunRowButtonCommand(HWND grid, UINT id, HostCommandProc callback)
{
    for (const RowButtonCommand& c : kCommands) {
        if (c.id != id) continue;
        // True means that the id was recognised, even if the user declined.
        if (AfxMessageBox(c.question, MB_OKCANCEL, kQuestionCaption, grid) != IDOK) return true;
        // Without a callback the result is 0, which reads as failure.
        const int result = callback ? callback(::GetParent(grid), c.code) : 0;
        if (c.success) AfxMessageBox(result ? c.success : c.failure, MB_OK, kResultCaption, grid);
        return true;
    }
    return false;
}

std::string RunRowActionCommand(HWND grid, HostCommandProc callback, const std::string& listIniPath,
                                const std::string& key)
{
    if (callback) callback(::GetParent(grid), HC_ROW_BUTTON);
    // Read only after the callback has returned, so a value it stored is seen.
    return ReadSettingsValue(listIniPath, "Main", key);
}
