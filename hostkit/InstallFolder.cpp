/*
 * Builds and serves an installation folder on disk: it makes the directory, writes and reads files
 * below it, and can fill it with a sample page description, ini files and drawn bitmaps. Paths are
 * formed by plain joining of m_path and a relative name, so m_path must end with a backslash. The
 * sample writers go through Write, which makes missing subfolders; bitmaps are put together in
 * memory first and then take the same way. An owned folder is deleted with its contents by the
 * destructor.
 */
#include "hostkit/HostKit.h"
#include <atomic>
#include <cstdio>

namespace {
// Needs dir with its final backslash, since the search pattern and the child paths are appended
// directly. Files and subfolders go first because RemoveDirectoryA only removes an empty
// directory.
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE f = ::FindFirstFileA((dir + "*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            // Following these two entries would recurse into the same directory without end, or
            // climb into the parent and delete that.
            if (n == "." || n == "..") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(dir + n + "\\");
            else ::DeleteFileA((dir + n).c_str());
        } while (::FindNextFileA(f, &fd));
        ::FindClose(f);
    }
    ::RemoveDirectoryA(dir.c_str());
}

// Lines joined with CR LF, the way the page description is shipped.
std::string CrLf(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
}
}  // namespace

const std::string& SampleDatText()
{
    // Choices inside a field are separated by a backslash and the letter n, not by a line break,
    // so "5\\n7\\n9\\n" stays on one line of the file.
    static const std::string text = CrLf({
        "[main]",
        "Borvane拼音设置",
        "\t常用设置",
        "\t界面设置",
        "\t快捷键设置",
        "\t词库设置",
        ";",
        "[\\Borvane拼音设置\\常用设置]",
        "设置项\t当前值\t>>\t",
        "输入习惯\t\t\t>>\t100\tStaticText\tvoid\t",
        "每页候选个数\t\t\t>>\tnPageSize\tComboBox\tint\t5\\n7\\n9\\n\t",
        "启用词语联想\t\t\t>>\tbLearn\tComboBox\tbool\t否\\n是\\n\t",
        ";",
        "[\\Borvane拼音设置\\界面设置]",
        "设置项\t当前值\t>>\t",
        "皮肤\t\t\t>>\tSkinName\tStaticText\tstr\t",
        "候选排列\t\t\t>>\tbHorizon\tComboBox\tstr\t横排显示\\n竖列显示\\n\t",
        "显示序号\t\t\t>>\tbTag\tComboBox\tstr\t√\\n×\\n\t",
        "字号\t\t\t>>\tFontSize\tComboBox\tstr\t12\\n14\\n16\\n18\\n20\\n\t",
        "中文字体\t\t\t>>\tHzFont\tComboBox\tstr\t\t",
        "搜索框\t\t\t>>\tbEditShow\tComboBox\tstr\t1\\n0\\n\t",
        ";",
        "[\\Borvane拼音设置\\快捷键设置]",
        "功能\t快捷键\t>>\t",
        "中英文切换\t\t\t>>\t200000\tST_HotKey\tstr\t",
        "全角半角切换\t\t\t>>\t200001\tST_HotKey\tstr\t",
        ";",
        "[\\Borvane拼音设置\\词库设置]",
        "操作\t说明\t>>\t",
        "备份用户词库\t\t>>\t2001\tST_Button\tvoid\t",
        ";",
    });
    return text;
}

InstallFolder::InstallFolder()
{
    static std::atomic<int> serial{0};
    char tmp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, tmp);
    char name[64];
    // Process id and serial keep folders apart between processes and within one: the first folder
    // of process 1234 is kst1234_1.
    std::snprintf(name, sizeof name, "kst%lu_%d\\", static_cast<unsigned long>(::GetCurrentProcessId()), ++serial);
    m_path = std::string(tmp) + name;
    // Process ids are reused, so a folder left by an earlier process could bring its old files
    // into this run.
    RemoveTree(m_path);
    ::CreateDirectoryA(m_path.c_str(), nullptr);
}

// Takes the path as given, final backslash included. An existing directory keeps its contents, and
// with owned false it also outlives this object.
InstallFolder::InstallFolder(std::string path, bool owned) : m_path(std::move(path)), m_owned(owned)
{
    ::CreateDirectoryA(m_path.c_str(), nullptr);
}

InstallFolder::~InstallFolder()
{
    if (m_owned) RemoveTree(m_path);
}

bool InstallFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string full = m_path + name;
    // Starts behind m_path and makes each level in turn: for "skin\\default\\All.bmp" first skin,
    // then skin\\default. A level that exists already just makes the call fail, which does no
    // harm.
    for (size_t i = m_path.size(); i < full.size(); ++i)
        if (full[i] == '\\') ::CreateDirectoryA(full.substr(0, i).c_str(), nullptr);
    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

// A file that cannot be opened and an empty one both give an empty string; Exists tells a missing
// one apart.
std::string InstallFolder::Read(const std::string& name) const
{
    std::string out;
    FILE* f = std::fopen((m_path + name).c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

bool InstallFolder::Exists(const std::string& name) const
{
    return ::GetFileAttributesA((m_path + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool InstallFolder::WriteBmp(const std::string& name, int w, int h, const std::vector<COLORREF>& px) const
{
    // The pixels come row by row, top row first, exactly w * h of them.
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * h) return false;
    // Bitmap rows are padded to a multiple of four bytes: w = 5 gives 15 + 3 = 18, rounded down to
    // 16.
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + stride * h;
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    std::string row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {  // bottom-up
        for (int x = 0; x < w; ++x) {
            const COLORREF c = px[size_t(y) * w + x];
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
        bytes += row;
    }
    return Write(name, bytes);
}

// The full path matters: the profile functions look for a bare file name in the Windows directory.
std::string InstallFolder::Ini(const std::string& file, const char* section, const char* key, const char* def) const
{
    char buf[1024] = {};
    ::GetPrivateProfileStringA(section, key, def, buf, sizeof buf, (m_path + file).c_str());
    return buf;
}

void InstallFolder::WriteSample() const
{
    Write("dat.txt", SampleDatText());
    Write("list.ini", "[main]\r\nnPageSize=1\r\n[HOTKEY]\r\n200000=Ctrl + Space\r\n");
    Write("skin.ini", "[GloBal]\r\nSkinName=default\r\nbHorizon=横排显示\r\nbTag=√\r\nFontSize=16\r\nHzFont=宋体\r\n");
    WriteSamplePictures();
}

void InstallFolder::WriteSamplePictures() const
{
    // the page icons: eight 16 x 16 squares in shades of blue on magenta
    const int n = 8, side = 16;
    // The icons lie side by side, so a pixel row is n * side = 128 wide: icon 2, y 3, x 4 is at 3
    // * 128 + 32 + 4 = 420. The two-pixel border keeps the magenta.
    std::vector<COLORREF> strip(size_t(n) * side * side, RGB(255, 0, 255));
    for (int i = 0; i < n; ++i)
        for (int y = 2; y < side - 2; ++y)
            for (int x = 2; x < side - 2; ++x) strip[size_t(y) * n * side + i * side + x] = RGB(30 * i, 60, 200);
    WriteBmp("skin\\attrib_tree.bmp", n * side, side, strip);
    // one skin with its preview
    std::vector<COLORREF> preview(100 * 60, RGB(80, 120, 200));
    WriteBmp("skin\\default\\All.bmp", 100, 60, preview);
    // key files in their formats (code, TAB, name; first, TAB, last, TAB, a word),
    // and only where the folder has none: a caller's own stay
    if (!Exists("tab1.txt")) Write("tab1.txt", "17\tCtrl\r\n16\tShift\r\n18\tAlt\r\n");
    if (!Exists("tab2.txt")) Write("tab2.txt", "48\t57\tDigits\r\n65\t90\tLetters\r\n");
}
