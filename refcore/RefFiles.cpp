/*
 * Moves whole files in and out of byte strings through the Win32 file functions, and cuts the
 * recorder log, read the same way, into lines.
 */
#include "refcore/RefFiles.h"
#include <windows.h>
#include "afxhandle.h"

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    ScopedHandle f(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(f.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
    // The result of closing counts too, and a short write is a failure even when WriteFile itself
    // reports success.
    return f.Close() && ok && written == bytes.size();
}

std::string ReadWholeFile(const std::string& path)
{
    std::string s;
    ScopedHandle f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return s;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f.get(), buf, sizeof(buf), &n, nullptr) && n) s.append(buf, n);
    return s;
}

std::vector<std::string> OpenedLines()
{
    const std::string log = ReadWholeFile("C:\\trvtools\\opened.log");
    std::vector<std::string> lines;
    // A final newline yields no extra empty line, but blank lines inside are kept: "a\r\n\r\nb"
    // gives "a", "" and "b".
    for (size_t pos = 0; pos < log.size();) {
        size_t end = log.find('\n', pos);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}
