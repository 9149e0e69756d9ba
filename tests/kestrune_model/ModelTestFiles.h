// Scratch files of the settings-model tests: one folder per process under the
// temp folder, removed with the object.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder()
    {
        char tmp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, tmp);
        m_dir = std::string(tmp) + "kmodel_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        for (const auto& f : m_files) ::DeleteFileA(f.c_str());
        ::RemoveDirectoryA(m_dir.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& dir() const { return m_dir; }

    // A path in the folder, removed with it (for files the code under test writes).
    std::string Path(const std::string& name)
    {
        m_files.push_back(m_dir + name);
        return m_dir + name;
    }

    // Writes bytes to the named file and gives its full path.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir + name;
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD n = 0;
            ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
            ::CloseHandle(h);
        }
        m_files.push_back(path);
        return path;
    }

private:
    std::string m_dir;
    std::vector<std::string> m_files;
};
