// Per-process scratch folders and files for the engine tests (tests run in
// parallel in one prefix).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "RefFiles.h"

class ScratchDir {
public:
    // name may hold GBK characters; the folder path ends in a backslash.
    explicit ScratchDir(const std::string& name)
    {
        char tmp[MAX_PATH] = {};
        GetTempPathA(sizeof(tmp), tmp);
        path_ = std::string(tmp) + "eb" + std::to_string(GetCurrentProcessId()) + "_" + name + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchDir()
    {
        for (const std::string& f : files_) DeleteFileA(f.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name)
    {
        files_.push_back(path_ + name);
        return path_ + name;
    }
    std::string Write(const std::string& name, const std::string& content)
    {
        std::string f = File(name);
        WriteWholeFile(f, content);
        return f;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};
