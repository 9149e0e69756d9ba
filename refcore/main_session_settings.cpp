// Main-job step of the settings library: "settings" opens the settings window
// through the real 32-bit Kestrune.dll (by the 32-bit host program of the
// i686 build) on the session's installation folder, saves a picture of the
// whole frame, closes it and reports what the host saw.
#include "refcore/GbkUtf8.h"
#include "refcore/RefPlugin.h"
#include "refcore/RefSession.h"
#include "refcore/SettingsHost.h"
#include "winpic/WindowPicture.h"

namespace {

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

bool StepSettings(Session& s, const std::string& arg)
{
    const std::string png = FullPath(arg.empty() ? ProgramFolder() + "settings_window.png" : arg);
    const SettingsHostRun run = RunSettingsHost({s.Install().Folder(), png}, 60000);
    if (!run.error.empty()) s.notes.push_back(run.error);
    for (const std::string& line : run.lines)
        if (!line.empty()) s.notes.push_back(Utf8ToGbk(line));
    const std::string unix = UnixPathOf(png);
    if (!unix.empty()) s.notes.push_back("  on the host: " + unix);
    return run.started && run.exitCode == 0;
}

SessionStepRegistrar kSettingsSteps[] = {
    {"settings", &StepSettings,
     "settings:[file]  open the settings window through the 32-bit Kestrune.dll, save a PNG of it, close it"},
};

}  // namespace
