// The 32-bit host of the settings library (kestrune_host.exe of the i686
// build tree), run as a child process by the main job and the cross-library
// tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Where the host lies: bin\ of the i686 tree beside this program's build
// tree, found from its bin\ or its tests\NAME\ folders; empty when missing.
std::string SettingsHostPath();

struct SettingsHostRun {
    bool started = false;
    DWORD exitCode = 1;
    std::vector<std::string> lines;  // its output, as printed (UTF-8), one entry a line
    std::string error;               // why it did not start, or did not end in time
};
// Runs the host with the arguments (GBK; each one quoted) and waits for it.
SettingsHostRun RunSettingsHost(const std::vector<std::string>& args, DWORD timeoutMs = 90000);
