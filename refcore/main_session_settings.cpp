// Main-job step of the settings library: "settings" opens the settings window
// through the real 32-bit Kestrune.dll (by the 32-bit host program of the
// i686 build) on the session's installation folder, saves a picture of the
// whole frame, closes it and reports what the host saw.
#include "refcore/GbkUtf8.h"
#include "refcore/RefPlugin.h"
#include "refcore/RefSession.h"
#include "refcore/SettingsHost.h"
#include "winpic/WindowPicture.h"
#include <cctype>
#include <cstdlib>

namespace {

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

bool StepSettings(Session& s, const std::string& arg)
{
    // "[page][,file]": a leading number is the start page, the rest the picture's file
    std::string page = "-1", file = arg;
    if (!arg.empty() && (std::isdigit(static_cast<unsigned char>(arg[0])) || arg[0] == '-')) {
        const size_t comma = arg.find(',');
        page = std::to_string(std::atoi(arg.substr(0, comma).c_str()));
        file = comma == std::string::npos ? std::string() : arg.substr(comma + 1);
    }
    const std::string defaultName = page == "-1" ? "settings_window.png" : "settings_page" + page + ".png";
    const std::string png = FullPath(file.empty() ? ProgramFolder() + defaultName : file);
    const SettingsHostRun run = RunSettingsHost({s.Install().Folder(), png, page}, 60000);
    if (!run.error.empty()) s.notes.push_back(run.error);
    for (const std::string& line : run.lines)
        if (!line.empty()) s.notes.push_back(Utf8ToGbk(line));
    const std::string unix = UnixPathOf(png);
    if (!unix.empty()) s.notes.push_back("  on the host: " + unix);
    return run.started && run.exitCode == 0;
}

SessionStepRegistrar kSettingsSteps[] = {
    {"settings", &StepSettings,
     "settings:[page][,file]  open the settings window through the 32-bit Kestrune.dll on a start page, save a PNG of it, close it"},
};

}  // namespace
