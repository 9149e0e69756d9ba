// Per-process scratch folders and files for the engine tests (tests run in
// parallel in one prefix).
#pragma once
#include <string>
#include "refcore/RefInstall.h"

class ScratchDir {
public:
    // name may hold GBK characters; the folder path ends in a backslash.
    explicit ScratchDir(const std::string& name) : dir_(name, false) {}

    const std::string& path() const { return dir_.Folder(); }
    std::string File(const std::string& name) const { return dir_.Path(name.c_str()); }
    std::string Write(const std::string& name, const std::string& content)
    {
        dir_.WriteFile(name.c_str(), content);
        return File(name);
    }

private:
    RefInstallDir dir_;
};
