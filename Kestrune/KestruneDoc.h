// The document of a settings run: its title and whether the shown page holds
// edits that are not saved yet.
#pragma once
#include <string>

class CKestruneDoc {
public:
    explicit CKestruneDoc(std::string title) : m_strTitle(std::move(title)) {}
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetTitle() const { return m_strTitle; }

private:
    std::string m_strTitle;
    bool m_bModified = false;
};
