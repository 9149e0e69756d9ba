#include "Kestrune/model/ModelFiles.h"

#include <windows.h>

namespace {
struct FileHandle {
    HANDLE h;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    ~FileHandle() { if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
};
} // namespace

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.h, &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return false;
    text.resize(static_cast<size_t>(size.QuadPart));
    size_t got = 0;
    while (got < text.size()) {
        DWORD n = 0;
        if (!::ReadFile(file.h, &text[got], static_cast<DWORD>(text.size() - got), &n, nullptr)) {
            text.clear();
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    return true;
}
