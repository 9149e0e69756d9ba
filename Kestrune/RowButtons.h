// The bitmap buttons of the settings grid's "ST_Button" rows, and what the
// buttons and "J_Button" rows ask of the caller.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "ui/afxbutton.h"
#include "Kestrune/HostCommand.h"

#define IDC_ROW_BUTTON_FIRST 2001

class RowButtonList {
public:
    RowButtonList() = default;
    ~RowButtonList() { DestroyAll(); }
    RowButtonList(const RowButtonList&) = delete;
    RowButtonList& operator=(const RowButtonList&) = delete;

    // A disabled 16 x 16 button at the rectangle's top-left corner, id 2001 +
    // the number of buttons already made; null when it cannot be made.
    CBitmapButton* AddButton(const RECT& rect, CWnd* pParent);
    // Destroys every button and forgets the enabled one.
    void DestroyAll();
    // The buttons again: one per rectangle (the value cells of the button
    // rows, in page order). None is enabled afterwards.
    void Layout(const std::vector<RECT>& cellRects, CWnd* pParent);
    // The button of the k-th button row becomes the one enabled (k < 0: none).
    void EnableOnly(int k);

    size_t size() const { return m_buttons.size(); }
    CBitmapButton* At(size_t i) const { return i < m_buttons.size() ? m_buttons[i].get() : nullptr; }
    CBitmapButton* Last() const { return m_pLast; }
    CBitmapButton* Enabled() const { return m_pEnabled; }

private:
    std::vector<std::unique_ptr<CBitmapButton>> m_buttons;
    CBitmapButton* m_pLast = nullptr;
    CBitmapButton* m_pEnabled = nullptr;
};

// The command of a row button (2001 to 2004): the question, owned by grid;
// after OK the caller's service with the grid's parent; for 2001 to 2003 the
// result. False for any other id (nothing happens).
bool RunRowButtonCommand(HWND grid, UINT id, HostCommandProc callback);
// The action of a "J_Button" row: the caller's row command with the grid's
// parent, then the value the caller stored under key in "Main" of listIniPath.
std::string RunRowActionCommand(HWND grid, HostCommandProc callback, const std::string& listIniPath,
                                const std::string& key);
