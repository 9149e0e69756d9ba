// Main-job step of the settings library: "settings" opens the settings window
// through the real 32-bit Kestrune.dll (by the 32-bit host program of the
// i686 build) on the session's installation folder, saves a picture of the
// whole frame, closes it and reports what the host saw.
#include "refcore/GbkUtf8.h"
#include "refcore/RefPlugin.h"
#include "refcore/RefSession.h"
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

// Runs the 32-bit host on the session's folder with the extra arguments
// (start page and script steps) and reports its lines; true when it succeeded.
bool RunHost(Session& s, const std::string& png, const std::string& extra)
{
    const std::string host = FullPath(ProgramFolder() + "..\\..\\i686\\bin\\kestrune_host.exe");
    std::string folder = s.Install().Folder();
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();  // a quoted "x\" would escape its quote
    std::string cmd = "\"" + host + "\" \"" + folder + "\" \"" + png + "\"" + extra;

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    const BOOL started =
        CreateProcessA(host.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        s.notes.push_back("the 32-bit host did not start: " + host + " (build the i686 tree)");
        return false;
    }
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) s.notes.push_back(Utf8ToGbk(line));
        start = end + 1;
    }
    const std::string unix = UnixPathOf(png);
    if (!unix.empty()) s.notes.push_back("  on the host: " + unix);
    return code == 0;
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
    return RunHost(s, FullPath(file.empty() ? ProgramFolder() + defaultName : file), " " + page);
}

// "settings-keys:PAGE;STEP;...": the host opens page PAGE, runs its script
// steps (answer:ok, capture:ROW:VK,..., save), closes; the engine then reads
// the saved "HOTKEY" section again (zemqkb_InitCallFuc without the reset
// flag), so that the following key steps meet the new bindings.
bool StepSettingsKeys(Session& s, const std::string& arg)
{
    std::string extra;
    for (size_t start = 0; start <= arg.size();) {
        size_t end = arg.find(';', start);
        if (end == std::string::npos) end = arg.size();
        const std::string piece = arg.substr(start, end - start);
        if (!piece.empty()) extra += " \"" + piece + "\"";
        start = end + 1;
    }
    if (extra.empty()) extra = " 3";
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
