#include "hostkit/HostKit.h"
#include <atomic>
#include <cstdio>

namespace {
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE f = ::FindFirstFileA((dir + "*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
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
        "输入习惯\t\t>>\t100\tStaticText\tvoid\t",
        "每页候选个数\t\t>>\tnPageSize\tComboBox\tint\t5\\n7\\n9\\n\t",
        "启用词语联想\t\t>>\tbLearn\tComboBox\tbool\t否\\n是\\n\t",
        ";",
        "[\\Borvane拼音设置\\界面设置]",
        "设置项\t当前值\t>>\t",
        "皮肤\t\t>>\tSkinName\tStaticText\tstr\t",
        "中文字体\t\t>>\tstrFontCN\tComboBox\tstr\t\t",
        ";",
        "[\\Borvane拼音设置\\快捷键设置]",
        "功能\t快捷键\t>>\t",
        "中英文切换\t\t>>\t200000\tST_HotKey\tstr\t",
        "全角半角切换\t\t>>\t200001\tST_HotKey\tstr\t",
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
    std::snprintf(name, sizeof name, "kst%lu_%d\\", static_cast<unsigned long>(::GetCurrentProcessId()), ++serial);
    m_path = std::string(tmp) + name;
    RemoveTree(m_path);
    ::CreateDirectoryA(m_path.c_str(), nullptr);
}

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
    for (size_t i = m_path.size(); i < full.size(); ++i)
        if (full[i] == '\\') ::CreateDirectoryA(full.substr(0, i).c_str(), nullptr);
    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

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
    Write("skin.ini", "[GloBal]\r\nSkinName=default\r\n");
    Write("tab1.txt", "17 Ctrl\r\n16 Shift\r\n18 Alt\r\n");
    Write("tab2.txt", "48 57\r\n65 90\r\n");
}
