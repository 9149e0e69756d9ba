// A private folder that stands for the core's installation folder: the
// key-name files "tab1.txt" and "tab2.txt" and the INI file the core names in
// J_KbConfig. Tests run in parallel in one prefix, so the folder name carries
// the process id and a counter. The folder and its files go at destruction.
#pragma once
#include <string>
#include <utility>
#include <vector>

class RefInstallDir {
public:
    // tag (GBK) becomes part of the folder name.
    explicit RefInstallDir(const std::string& tag, bool keyFiles = true);
    ~RefInstallDir();
    RefInstallDir(const RefInstallDir&) = delete;
    RefInstallDir& operator=(const RefInstallDir&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Folder() const { return folder_; }   // ends in a backslash
    std::string Path(const char* name) const { return folder_ + name; }
    std::string IniPath() const { return Path("list.ini"); }
    bool WriteFile(const char* name, const std::string& bytes) const;
    void WriteKeyFiles() const;
    // Key-name files that name the left and right modifiers apart, so that a
    // hotkey such as "Right Shift + Enter" can match.
    void WriteSplitKeyFiles() const;

private:
    std::string folder_;
    bool ok_ = false;
};

// The fixture key-name files (fixtures/keyfiles).
const char* RefTab1Text();
const char* RefTab2Text();
// The key-name files of WriteSplitKeyFiles.
extern const char kRefSplitTab1Text[];
extern const char kRefSplitTab2Text[];

// The "HOTKEY" section of an INI file as key/value pairs in file order
// (through the profile functions).
std::vector<std::pair<std::string, std::string>> ReadHotKeySection(const std::string& iniPath);

// Deletes a folder and everything below it.
void RemoveFolderTree(const std::string& folder);
