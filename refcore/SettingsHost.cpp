/*
 * Finds the 32-bit host, runs it with its output and error streams on one pipe, and gathers the
 * text until it exits or the deadline passes. RunSettingsHost returns early, with error filled in,
 * when the host, the pipe or the process cannot be had. After a timeout started stays true and the
 * lines read so far are kept, so a caller has to look at error too.
 */
#include "refcore/SettingsHost.h"
#include "refcore/RefPlugin.h"

namespace {
std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// Blank lines are kept, but a final newline adds no entry: "a\r\n\r\nb\n" gives "a", "" and "b".
void SplitLines(const std::string& out, std::vector<std::string>& lines)
{
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
}
}  // namespace

namespace {
// From the build tree's bin\ and from its tests\NAME\ folders.
const char* const kHostCandidates[] = {"..\\..\\i686\\bin\\kestrune_host.exe",
                                       "..\\..\\..\\i686\\bin\\kestrune_host.exe"};
}  // namespace

std::string SettingsHostPath()
{
    for (const char* c : kHostCandidates) {
        const std::string p = FullPath(ProgramFolder() + c);
        if (GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES) return p;
    }
    return std::string();
}

SettingsHostRun RunSettingsHost(const std::vector<std::string>& args, DWORD timeoutMs)
{
    SettingsHostRun run;
    const std::string host = SettingsHostPath();
    if (host.empty()) {
        run.error = "the 32-bit host kestrune_host.exe is missing (looked for " +
                    FullPath(ProgramFolder() + kHostCandidates[0]) + " and " +
                    FullPath(ProgramFolder() + kHostCandidates[1]) + "): build the i686 tree (bash tools/build.sh)";
        return run;
    }
    std::string cmd = "\"" + host + "\"";
    for (std::string a : args) {
        if (!a.empty() && a.back() == '\\') a.pop_back();  // a quoted "x\" would escape its quote
        cmd += " \"" + a + "\"";
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) {
        run.error = "no pipe for the host's output";
        return run;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    run.started = CreateProcessA(host.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
    // With this copy closed, the pipe breaks once the child's copies close; PeekNamedPipe then
    // fails, which ends drain.
    CloseHandle(writeEnd);
    if (!run.started) {
        CloseHandle(readEnd);
        run.error = "the 32-bit host " + host + " did not start (error " + std::to_string(GetLastError()) + ")";
        return run;
    }
    // Read while it runs, so that a full pipe never stops it; end it at the deadline.
    std::string out;
    // Peeks before each read, because ReadFile on an empty pipe would block and the deadline would
    // go unchecked. With 10000 bytes waiting it reads 4096, 4096 and 1808.
    auto drain = [&] {
        char buf[4096];
        DWORD avail = 0, n = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr) && avail &&
               ReadFile(readEnd, buf, avail < sizeof buf ? avail : sizeof buf, &n, nullptr) && n)
            out.append(buf, n);
    };
    const DWORD start = GetTickCount();
    for (;;) {
        drain();
        // The 20 ms wait paces the loop; the second drain fetches what the host wrote between the
        // last drain and its exit.
        if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) {
            drain();
            break;
        }
        // Unsigned subtraction survives the wrap of GetTickCount: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(pi.hProcess, 4);
            // Termination is asynchronous; without this wait GetExitCodeProcess could still report
            // STILL_ACTIVE instead of 4.
            WaitForSingleObject(pi.hProcess, 5000);
            run.error = "the 32-bit host did not end within " + std::to_string(timeoutMs) + " ms";
            break;
        }
    }
    CloseHandle(readEnd);
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    SplitLines(out, run.lines);
    return run;
}
