/*
 * Keeps a temporary folder for the lifetime of one object and fills it with key-name files. The
 * constructor clears the path, creates the folder and writes the fixture files on request; the
 * destructor removes the whole tree. The split files are written afterwards under the same two
 * names and so replace the fixture's.
 */
#include "refcore/RefInstall.h"
#include "refcore/RefFiles.h"
#include <windows.h>
#include <cstdio>

extern const char kRefTab1Text[];
extern const char kRefTab2Text[];

const char* RefTab1Text() { return kRefTab1Text; }
const char* RefTab2Text() { return kRefTab2Text; }

// Lines pair a virtual-key code with a name: 160 and 161 tell left and right Shift apart, while
// both Ctrl codes, 162 and 163, share one name.
const char kRefSplitTab1Text[] = "162\tCtrl\r\n163\tCtrl\r\n160\tShift\r\n161\tRight Shift\r\n164\tAlt\r\n";
const char kRefSplitTab2Text[] =
    "8\t9\tediting\r\n13\t13\tenter\r\n27\t27\tesc\r\n32\t40\tnavigation\r\n45\t46\tinsert\r\n"
    "48\t57\tdigits\r\n65\t90\tletters\r\n96\t111\tkeypad\r\n112\t123\tfunction\r\n"
    "186\t192\tpunctuation\r\n219\t222\tbrackets\r\n";

RefInstallDir::RefInstallDir(const std::string& tag, bool keyFiles)
{
    static unsigned counter = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char name[64];
    std::snprintf(name, sizeof name, "-%lu-%u\\", GetCurrentProcessId(), ++counter);
    folder_ = std::string(temp) + "trv-" + tag + name;
    // Process ids are reused, and CreateDirectoryA fails on an existing folder, so leftovers of an
    // earlier run go first.
    RemoveFolderTree(folder_);
    ok_ = CreateDirectoryA(folder_.c_str(), nullptr) != 0;
    if (ok_ && keyFiles)
        WriteKeyFiles();
}

RefInstallDir::~RefInstallDir()
{
    RemoveFolderTree(folder_);
}

bool RefInstallDir::WriteFile(const char* name, const std::string& bytes) const
{
    return WriteWholeFile(Path(name), bytes);
}

void RefInstallDir::WriteKeyFiles() const
{
    WriteFile("tab1.txt", RefTab1Text());
    WriteFile("tab2.txt", RefTab2Text());
}

void RefInstallDir::WriteSplitKeyFiles() const
{
    WriteFile("tab1.txt", kRefSplitTab1Text);
    WriteFile("tab2.txt", kRefSplitTab2Text);
}

std::vector<std::pair<std::string, std::string>> ReadHotKeySection(const std::string& iniPath)
{
    std::vector<char> buf(32768);
    DWORD n = GetPrivateProfileSectionA("HOTKEY", buf.data(), static_cast<DWORD>(buf.size()), iniPath.c_str());
    std::vector<std::pair<std::string, std::string>> out;
    // The buffer holds NUL-terminated lines one after another: "1=a" occupies four bytes, so the
    // next line starts at i = 4. Only the first '=' splits, so "1=a=b" gives "1" and "a=b".
    for (DWORD i = 0; i < n;) {
        std::string line(buf.data() + i);
        i += static_cast<DWORD>(line.size()) + 1;
        if (line.empty())
            break;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            out.emplace_back(line, std::string());
        else
            out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
}

void RemoveFolderTree(const std::string& folder)
{
    // An empty name has no last character to test, and with a backslash added it would mean the
    // drive's root.
    if (folder.empty())
        return;
    std::string base = folder;
    if (base.back() != '\\')
        base += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            if (n == "." || n == "..")
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(base + n);
            else
                DeleteFileA((base + n).c_str());
        } while (FindNextFileA(h, &fd));
        // An open search keeps the folder in use, so it is closed before RemoveDirectoryA, which
        // removes only empty folders.
        FindClose(h);
    }
    RemoveDirectoryA(base.c_str());
}
