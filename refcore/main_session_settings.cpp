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

// Runs the 32-bit host on the session's folder with the picture's file and
// the extra arguments (start page and script steps) and reports its lines;
// true when it succeeded.
bool RunHost(Session& s, const std::string& png, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {s.Install().Folder(), png};
    args.insert(args.end(), extra.begin(), extra.end());
    const SettingsHostRun run = RunSettingsHost(args, 60000);
    if (!run.error.empty()) s.notes.push_back(run.error);
    for (const std::string& line : run.lines)
        if (!line.empty()) s.notes.push_back(Utf8ToGbk(line));
    const std::string unix = UnixPathOf(png);
    if (!unix.empty()) s.notes.push_back("  on the host: " + unix);
    return run.started && run.exitCode == 0;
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
    return RunHost(s, FullPath(file.empty() ? ProgramFolder() + defaultName : file), {page});
}

// "settings-keys:PAGE;STEP;...": the host opens page PAGE, runs its script
// steps (answer:ok, capture:ROW:VK,..., save), closes; the engine then reads
// the saved "HOTKEY" section again (zemqkb_InitCallFuc without the reset
// flag), so that the following key steps meet the new bindings.
bool StepSettingsKeys(Session& s, const std::string& arg)
{
    std::vector<std::string> extra;
    for (size_t start = 0; start <= arg.size();) {
        size_t end = arg.find(';', start);
        if (end == std::string::npos) end = arg.size();
        const std::string piece = arg.substr(start, end - start);
        if (!piece.empty()) extra.push_back(piece);
        start = end + 1;
    }
    if (extra.empty()) extra.push_back("3");
    const bool ok = RunHost(s, FullPath(ProgramFolder() + "settings_window.png"), extra);
    s.Core().resetHotKeys = 0;
    s.Core().Init(s.Plugin());
    s.notes.push_back("zemqkb_InitCallFuc again: the engine reads the saved HOTKEY section");
    return ok;
}

SessionStepRegistrar kSettingsSteps[] = {
    {"settings", &StepSettings,
     "settings:[page][,file]  open the settings window through the 32-bit Kestrune.dll on a start page, save a PNG of it, close it"},
    {"settings-keys", &StepSettingsKeys,
     "settings-keys:PAGE;STEP;...  the settings window on page PAGE runs the host's steps (answer:ok, "
     "capture:ROW:VK,VK, save), then the engine reads the saved hotkeys again"},
};

}  // namespace
