// Runs the real Uninstall.exe as a child process, from an installation folder holding
// stand-ins for the registration tool, with its temporary folder pointed at a test folder.
// The temporary folder has a blank in its name, and a program is planted where an unquoted
// start would look first ("...\Temp.exe" for "...\Temp Files\").
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

// These literals are compared byte for byte with text fetched through the ANSI window functions,
// so their bytes in the built test must be those of the system code page.
const char kCaption[] = "Borvane输入法";
const char kMessage[] = "没有找到输入法卸载程序或者用户权限不足!";

// The build hands over Unix paths, and Wine by default shows the Unix root as drive Z:, so
// "/b/x.exe" becomes "Z:\b\x.exe".
std::string WinPath(const char* unixPath)
{
    std::string p = std::string("Z:") + unixPath;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// True for a folder as well as a file; a path that cannot be queried counts as absent.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Shares write access so that a file its writer still holds can be opened. An empty result means
// either an empty file or one that could not be opened.
std::string ReadBytes(const std::string& path)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return std::string();
    std::string data;
    char buf[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so both the result and the count
    // have to be tested.
    while (ReadFile(f, buf, sizeof(buf), &got, nullptr) && got)
        data.append(buf, got);
    CloseHandle(f);
    return data;
}

// The assertion leaves only this helper; the calling test goes on after the failure is reported.
void WriteBytes(const std::string& path, const std::string& data)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f) << path;
    DWORD written = 0;
    WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(f);
}

// Works depth first, because RemoveDirectoryA removes only empty folders. For a folder that does
// not exist both the search and the removal just fail, so SetUp can call it before anything is
// there.
void DeleteTree(const std::string& dir)  // dir ends with a backslash
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // Following "." or ".." would recurse into the same folder again or climb out of the
            // tree being deleted.
            if (name == "." || name == "..")
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(dir + name + "\\");
            else
                DeleteFileA((dir + name).c_str());
        } while (FindNextFileA(h, &fd));
        // Closed before the folder is removed, since an open search handle can keep the folder in
        // use.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// Asks about the test process itself, so the answer fits the uninstaller only while both are built
// for the same bitness. A failed call counts as "no", which leads to the 32-bit tool.
bool DriverSeesWow64()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

const char* ExpectedTool() { return DriverSeesWow64() ? "Daskerin64.exe" : "Daskerin32.exe"; }
const char* OtherTool() { return DriverSeesWow64() ? "Daskerin32.exe" : "Daskerin64.exe"; }

std::string StandIn(const std::string& tool)
{
    return WinPath(tool == "Daskerin32.exe" ? STANDIN_Daskerin32_exe : STANDIN_Daskerin64_exe);
}

struct Box
{
    std::string caption;
    std::string className;
    std::vector<std::string> texts;  // of its child windows
};

// The exit code starts as STILL_ACTIVE, which is not zero, so a program that never started cannot
// pass for one that ended with 0 after its message.
struct RunResult
{
    DWORD exitCode = STILL_ACTIVE;
    std::vector<Box> windows;  // every top-level window the child showed, each answered with OK
};

struct Record
{
    std::string tag, commandLine, modulePath, show;
};

BOOL CALLBACK CollectChildText(HWND w, LPARAM p)
{
    char text[512] = {};
    GetWindowTextA(w, text, sizeof(text));
    // Empty texts are kept too; ExpectMessageOnly skips them when it looks for labelled controls.
    reinterpret_cast<Box*>(p)->texts.push_back(text);
    return TRUE;
}

struct WindowSearch
{
    DWORD pid;
    std::vector<HWND> found;
};

// EnumWindows walks the top-level windows of the whole desktop, hence the process check. Hidden
// windows are left out because only what a user would see counts as shown.
BOOL CALLBACK FindProcessWindow(HWND w, LPARAM p)
{
    auto* s = reinterpret_cast<WindowSearch*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->pid && IsWindowVisible(w))
        s->found.push_back(w);
    return TRUE;
}

// Gives a test its own folder tree and points TMP and TEMP into it. A test calls MakeInstall, then
// Run, then one of the Expect helpers, which rely on installDir_ and childTemp_ from the earlier
// steps. Programs started here inherit the changed environment, and so do the programs those
// start.
class UninstallRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static because googletest builds a new fixture object for each test. With process id
        // 1234 the third test gets "trv-uninst-1234-3\".
        static int serial = 0;
        char t[MAX_PATH] = {};
        ASSERT_NE(0u, GetTempPathA(MAX_PATH, t));
        root_ = std::string(t) + "trv-uninst-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial) + "\\";
        // A folder left by an earlier process with the same id would make the creation below fail.
        DeleteTree(root_);
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr)) << root_;
        std::string tempDir = root_ + "Temp Files";
        ASSERT_TRUE(CreateDirectoryA(tempDir.c_str(), nullptr));
        // Cut at its first blank, "...\Temp Files\Uninst.exe" becomes "...\Temp", and
        // CreateProcess adds ".exe" to that; this is the file it would then find.
        ASSERT_TRUE(CopyFileA(WinPath(STANDIN_planted).c_str(), (root_ + "Temp.exe").c_str(), FALSE));

        // GetTempPathA looks at TMP before TEMP, so both are redirected. The old values, and
        // whether there were any, are kept for TearDown.
        for (const char* name : {"TMP", "TEMP"}) {
            char old[MAX_PATH] = {};
            DWORD n = GetEnvironmentVariableA(name, old, sizeof(old));
            savedEnv_.push_back({name, n ? old : "", n != 0});
            SetEnvironmentVariableA(name, tempDir.c_str());
        }
        // Asked again after the change, so childTemp_ has the form the child gets, with the
        // trailing backslash that GetTempPathA adds.
        ASSERT_NE(0u, GetTempPathA(MAX_PATH, t));
        childTemp_ = t;  // as the child will see it
        ASSERT_EQ(tempDir + "\\", childTemp_);
    }

    void TearDown() override
    {
        // A null value removes the variable, which brings back the state of one that was not set
        // before.
        for (const auto& e : savedEnv_)
            SetEnvironmentVariableA(e.name.c_str(), e.set ? e.value.c_str() : nullptr);
        DeleteTree(root_);
    }

    // An installation folder holding a copy of the uninstaller and the given stand-ins;
    // returns the uninstaller's path.
    std::string MakeInstall(const std::string& folder, const std::string& program,
                            const std::vector<std::string>& tools)
    {
        // Remembered so that ExpectToolStarted can compare the copied tool with its source; a
        // second call makes the newer folder the current one.
        installDir_ = root_ + folder + "\\";
        CreateDirectoryA(installDir_.c_str(), nullptr);
        std::string exe = installDir_ + program;
        // EXPECT rather than ASSERT, because googletest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(CopyFileA(WinPath(UNINSTALL_EXE).c_str(), exe.c_str(), FALSE)) << exe;
        for (const auto& tool : tools)
            EXPECT_TRUE(CopyFileA(StandIn(tool).c_str(), (installDir_ + tool).c_str(), FALSE));
        return exe;
    }

    // Starts the program, answers every window it shows with OK, waits for it to end.
    RunResult Run(const std::string& exe, const std::string& args = "")
    {
        RunResult r;
        // The quotes keep a blank in the path from splitting the program name. CreateProcessA
        // takes the command line as a writable buffer, hence &cmd[0] below.
        std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        // The null environment passes on this process's variables, which is how the redirected TMP
        // and TEMP arrive. The null directory starts the child in the driver's current folder, not
        // in the installation folder.
        if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi)) {
            ADD_FAILURE() << "cannot start " << exe << ": " << GetLastError();
            return r;
        }
        // An open window turns up again on later rounds; the set makes sure it is recorded and
        // answered once.
        std::set<HWND> answered;
        DWORD start = GetTickCount();
        // The 20 ms wait is also the pause between two looks at the child's windows.
        while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
            // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
            // 0x100 gives 0x200, or 512 ms.
            if (GetTickCount() - start > 30000) {
                ADD_FAILURE() << "the uninstaller did not end";
                TerminateProcess(pi.hProcess, 99);
                WaitForSingleObject(pi.hProcess, 5000);
                break;
            }
            WindowSearch s{pi.dwProcessId, {}};
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&s));
            for (HWND w : s.found) {
                if (!answered.insert(w).second)
                    continue;
                Box b;
                char text[512] = {};
                GetWindowTextA(w, text, sizeof(text));
                b.caption = text;
                GetClassNameA(w, text, sizeof(text));
                b.className = text;
                EnumChildWindows(w, CollectChildText, reinterpret_cast<LPARAM>(&b));
                r.windows.push_back(b);
                // Imitates a click on OK. Posting returns at once, so a child that does not react
                // cannot block this loop and the time limit still works.
                PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(w, IDOK)));
            }
        }
        GetExitCodeProcess(pi.hProcess, &r.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return r;
    }

    std::string RecordPath(const std::string& tag) const { return childTemp_ + "ran-" + tag + ".txt"; }

    bool WaitForRecord(const std::string& tag, Record* rec, DWORD ms = 30000) const
    {
        // The tool may still hold the record open when it appears: read until it parses.
        DWORD start = GetTickCount();
        for (;;) {
            if (Exists(RecordPath(tag))) {
                std::string data = ReadBytes(RecordPath(tag));
                std::vector<std::string> lines;
                // Only text closed by a newline counts as a line, so a record cut off in its last
                // line yields three lines and is read again.
                for (size_t pos = 0, nl; (nl = data.find('\n', pos)) != std::string::npos; pos = nl + 1)
                    lines.push_back(data.substr(pos, nl - pos));
                if (lines.size() == 4) {
                    *rec = {lines[0], lines[1], lines[2], lines[3]};
                    return true;
                }
            }
            // Checked after the attempt, so the record is looked for at least once even with a
            // limit of 0.
            if (GetTickCount() - start > ms)
                return false;
            Sleep(20);
        }
    }

    std::vector<std::string> Records() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((childTemp_ + "ran-*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                names.push_back(fd.cFileName);
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        return names;
    }

    // Needed between two runs in one test: an old record would satisfy WaitForRecord before the
    // new tool had written its own.
    void ClearRecords() const
    {
        for (const auto& name : Records())
            DeleteFileA((childTemp_ + name).c_str());
    }

    // The fitting tool was copied over "Uninst.exe" and started, shown, as itself with the
    // exact command line; nothing else ran and nothing was shown.
    void ExpectToolStarted(const RunResult& r)
    {
        // The uninstaller's exit codes run against the usual habit: non-zero after starting the
        // tool, 0 after the message box.
        EXPECT_NE(0u, r.exitCode);
        EXPECT_TRUE(r.windows.empty()) << "showed " << r.windows.front().caption;
        Record rec;
        ASSERT_TRUE(WaitForRecord(ExpectedTool(), &rec)) << "records: " << Records().size();
        std::string target = childTemp_ + "Uninst.exe";
        EXPECT_EQ(target + "  /DelDirectory zemq.ime ", rec.commandLine);
        // Compared without regard to case, as Windows file names are; the command line above must
        // match exactly.
        EXPECT_EQ(0, lstrcmpiA(target.c_str(), rec.modulePath.c_str())) << rec.modulePath;
        // STARTF_USESHOWWINDOW is 1 and SW_SHOW is 5.
        EXPECT_EQ("flags=1 show=5", rec.show) << "started with SW_SHOW";
        EXPECT_EQ(ReadBytes(installDir_ + ExpectedTool()), ReadBytes(target));
        // Comes after the wait, when the expected record is known to exist; a second entry would
        // mean that another program ran as well.
        EXPECT_EQ(std::vector<std::string>{"ran-" + std::string(ExpectedTool()) + ".txt"}, Records());
    }

    // Only the message box, exit code 0, and no program started.
    void ExpectMessageOnly(const RunResult& r)
    {
        EXPECT_EQ(0u, r.exitCode);
        ASSERT_EQ(1u, r.windows.size());
        const Box& b = r.windows[0];
        EXPECT_EQ(kCaption, b.caption);
        // "#32770" is the window class of system dialogs, which message boxes use.
        EXPECT_EQ("#32770", b.className);
        // The message and one OK button; no other labelled control.
        std::vector<std::string> others;
        bool hasText = false;
        for (const auto& t : b.texts) {
            if (t == kMessage)
                hasText = true;
            else if (!t.empty())
                others.push_back(t);
        }
        EXPECT_TRUE(hasText);
        ASSERT_EQ(1u, others.size());
        // The label of the button comes from the system and follows its language, so both forms
        // are accepted.
        EXPECT_TRUE(others[0] == "OK" || others[0] == "确定") << others[0];
        // That nothing starts cannot be polled for, so the check waits a fixed time before it
        // looks.
        Sleep(1500);  // the tool would be running by now
        EXPECT_TRUE(Records().empty()) << Records().front();
    }

    struct SavedEnv
    {
        std::string name, value;
        bool set;
    };
    std::vector<SavedEnv> savedEnv_;
    std::string root_, childTemp_, installDir_;
};

// ExpectedTool follows whatever the driver sees, so a run in the wrong kind of prefix would pass
// while testing the same tool twice. An unset variable means the 64-bit prefix.
TEST(Prefix, KindIsTheOneThisRunAskedFor)
{
    char arch[32] = {};
    GetEnvironmentVariableA("TRV_WINEARCH", arch, sizeof(arch));
    if (std::string(arch) == "win32")
        EXPECT_FALSE(DriverSeesWow64()) << "a 32-bit-only prefix has no WOW64";
    else
        EXPECT_TRUE(DriverSeesWow64()) << "the default prefix is 64-bit";
}

// Both tools are present, so a wrong choice shows up as a record with the other tag.
TEST_F(UninstallRun, CopiesTheFittingToolAndStartsIt)
{
    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {"Daskerin32.exe", "Daskerin64.exe"});
    ExpectToolStarted(Run(exe));
}

TEST_F(UninstallRun, OverwritesAnOlderCopy)
{
    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {"Daskerin32.exe", "Daskerin64.exe"});
    ASSERT_TRUE(CopyFileA(WinPath(STANDIN_stale).c_str(), (childTemp_ + "Uninst.exe").c_str(), FALSE));
    ExpectToolStarted(Run(exe));
}

TEST_F(UninstallRun, ArgumentsMakeNoDifference)
{
    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {"Daskerin32.exe", "Daskerin64.exe"});
    // The first entry looks like the tool's own switch with another name; it must not find its way
    // into the tool's command line.
    for (const char* args : {"/DelDirectory other.ime", "\"C:\\Some Where\\x.exe\" 1 2", "   ",
                             "\xb1\xed \\\\", "/?"}) {
        SCOPED_TRACE(args);
        ClearRecords();
        ExpectToolStarted(Run(exe, args));
    }
}

TEST_F(UninstallRun, FindsItsFolderThroughTrailBytesThatEqualBackslash)
{
    // Both names hold double-byte characters whose second byte is 0x5C.
    const std::string folder = "\x95\x5c\xd5\x5c", program = "\xd6\x5c.exe";
    struct { const std::string& name; int chars; } names[] = {{folder, 2}, {program, 5}};
    for (const auto& c : names) {
        wchar_t wide[16] = {};
        // A length of -1 makes the count include the terminator, so 2 and 5 characters give 3 and
        // 6. Bytes that are invalid in code page 936 make the call return 0.
        int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, c.name.c_str(), -1, wide, 16);
        ASSERT_EQ(c.chars + 1, n) << c.name;
        EXPECT_EQ(nullptr, wcschr(wide, L'\\')) << c.name;
    }
    std::string exe = MakeInstall(folder, program, {"Daskerin32.exe", "Daskerin64.exe"});
    ExpectToolStarted(Run(exe));
}

TEST_F(UninstallRun, FindsItsFolderWithAPathOfTheLongestLengthThatStarts)
{
    // 259 bytes and its terminator fill the buffer (Wine starts no program by a longer path).
    const std::string folder(230 - root_.size() - 1, 'f');
    // The folder with its backslash takes 230 bytes and the name 1 + 24 + 4 = 29, which makes 259.
    // The padding shrinks as root_ grows, so root_ has to stay below 230 bytes.
    const std::string exe = MakeInstall(folder, "U" + std::string(259 - 230 - 5, 'p') + ".exe",
                                        {"Daskerin32.exe", "Daskerin64.exe"});
    ASSERT_EQ(259u, exe.size());
    ExpectToolStarted(Run(exe));
}

TEST_F(UninstallRun, EndsWithoutWaitingForTheToolItStarted)
{
    // The tool must delete the folder the uninstaller runs from: the uninstaller has to be
    // gone while the tool still runs.
    const std::string exe = MakeInstall("Borvane", "Uninstall.exe", {});
    // Both names get the waiting build, so the test holds whichever tool is chosen, and the record
    // carries the tag "waiting".
    for (const char* tool : {"Daskerin32.exe", "Daskerin64.exe"})
        ASSERT_TRUE(CopyFileA(WinPath(STANDIN_waiting).c_str(), (installDir_ + tool).c_str(), FALSE));
    const std::string name = "trv-standin-go-" + std::to_string(GetCurrentProcessId());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(nullptr, go);
    SetEnvironmentVariableA("TRV_STANDIN_GO", name.c_str());
    const RunResult r = Run(exe);
    SetEnvironmentVariableA("TRV_STANDIN_GO", nullptr);

    Record rec;
    const bool started = WaitForRecord("waiting", &rec);
    const bool releasedEarly = Exists(childTemp_ + "ran-waiting.released");
    SetEvent(go);
    ASSERT_TRUE(started);
    EXPECT_NE(0u, r.exitCode);
    EXPECT_TRUE(r.windows.empty());
    EXPECT_FALSE(releasedEarly) << "the tool ended before the uninstaller";
    EXPECT_EQ(childTemp_ + "Uninst.exe  /DelDirectory zemq.ime ", rec.commandLine);
    EXPECT_EQ("flags=1 show=5", rec.show);
    // Let go, the tool ends on its own.
    bool released = false;
    // Up to 500 rounds of 20 ms, about 10 s.
    for (int i = 0; i < 500 && !released; ++i) {
        released = Exists(childTemp_ + "ran-waiting.released");
        if (!released) Sleep(20);
    }
    EXPECT_TRUE(released);
    CloseHandle(go);
}

TEST_F(UninstallRun, MissingToolShowsTheMessageAndStartsNothing)
{
    // A program left from an earlier run must not be started when the copy fails.
    std::string stale = childTemp_ + "Uninst.exe";
    ASSERT_TRUE(CopyFileA(WinPath(STANDIN_stale).c_str(), stale.c_str(), FALSE));
    const std::string staleBytes = ReadBytes(stale);

    struct { const char* folder; std::vector<std::string> tools; } cases[] = {
        {"none", {}},
        {"other", {OtherTool()}},  // the tool of the other kind is no substitute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ExpectMessageOnly(Run(MakeInstall(c.folder, "Uninstall.exe", c.tools)));
        // The old copy must be left byte for byte as it was.
        EXPECT_EQ(staleBytes, ReadBytes(stale));
    }
}

TEST_F(UninstallRun, ToolThatCannotStartShowsTheMessage)
{
    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {});
    // Whichever tool is chosen, copying it works and starting it fails, which separates this case
    // from a missing tool.
    for (const char* tool : {"Daskerin32.exe", "Daskerin64.exe"})
        WriteBytes(installDir_ + tool, "not a program\r\n");
    ExpectMessageOnly(Run(exe));
    EXPECT_EQ("not a program\r\n", ReadBytes(childTemp_ + "Uninst.exe")) << "the copy was made";
}

TEST_F(UninstallRun, TempFolderTooLongShowsTheMessage)
{
    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {"Daskerin32.exe", "Daskerin64.exe"});
    // 300 characters exceed MAX_PATH (260) whatever the length of root_.
    std::string tooLong = root_ + std::string(300, 'x');
    for (const char* name : {"TMP", "TEMP"})
        SetEnvironmentVariableA(name, tooLong.c_str());
    // Judged only after the variables point back to the test's temporary folder.
    RunResult r = Run(exe);
    for (const char* name : {"TMP", "TEMP"})
        SetEnvironmentVariableA(name, childTemp_.c_str());
    ExpectMessageOnly(r);
}

TEST_F(UninstallRun, PlantedProgramAtTheFirstBlankOfTheTempPathDoesNotRun)
{
    std::string target = childTemp_ + "Uninst.exe";
    std::string unquoted = target + "  /DelDirectory zemq.ime ";
    ASSERT_NE(std::string::npos, unquoted.find(' '));

    // The plant is real: an unquoted start of the same command line runs it.
    ASSERT_TRUE(CopyFileA(StandIn(ExpectedTool()).c_str(), target.c_str(), FALSE));
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // Without a separate program name CreateProcessA takes it from the command line and tries the
    // text up to a blank first, so the plant wins although the real target exists.
    ASSERT_TRUE(CreateProcessA(nullptr, &unquoted[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Record rec;
    ASSERT_TRUE(WaitForRecord("planted", &rec));
    // Built afresh from target, because the string passed to CreateProcessA was handed over as a
    // writable buffer.
    EXPECT_EQ(target + "  /DelDirectory zemq.ime ", rec.commandLine);
    // From here on, a "planted" record can only come from the uninstaller's own start.
    ClearRecords();

    std::string exe = MakeInstall("Borvane", "Uninstall.exe", {"Daskerin32.exe", "Daskerin64.exe"});
    ExpectToolStarted(Run(exe));
    EXPECT_FALSE(Exists(RecordPath("planted")));
}

}  // namespace
