// The host's scripted mode: one run of the settings window through the real
// library, driven by a list of steps from the command line:
//
//   kestrune_host.exe --script FOLDER STEP...
//
// A step "@FILE" reads further steps from a UTF-8 file, one a line ("#" starts
// a comment). The other steps (arguments in the ANSI code page):
//
//   start:N          start page of the call (before the run; default -1)
//   page:N           select the tree item N (depth first, 0 = the root)
//   skin:NAME        select the skin NAME in the chooser
//   hotkey:ROW=KEYS  capture KEYS ("Ctrl+Shift+K", "RShift", "F5") on the grid row ROW
//   capture:ROW:VK,VK,...  the same with the keys as virtual-key codes (161: Right Shift)
//   answer:BUTTON    the answer to the next message box: ok, cancel, yes, no
//   save             the save command of the frame
//   grid             print the grid: one line "grid ROW<TAB>NAME<TAB>VALUE" a row
//   dump             the same as lines "row: NAME = VALUE"
//   png:FILE         a picture of the whole frame
//   close            close the window (a question is answered by the next answer, else "No")
//
// Every line of output is UTF-8; the last one tells the export's result. The
// exit code is 0 when every step was done and the call returned 0.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "hostkit/HostKit.h"

// The steps of a script as steps of a driver, after one that waits for the
// window (and for the message boxes of its loading to be answered).
class HostScript {
public:
    // A key of a captured combination: its virtual-key code, the generic code
    // held with it (0: none), whether it is an extended key.
    struct Key {
        UINT vk = 0;
        UINT generic = 0;
        bool extended = false;
    };
    HostScript(BoxHook& hook, RunDriver& driver);
    // False for a step it does not know (nothing added then).
    bool Add(const std::string& step);
    bool closes = false;   // a "close" step was added
    int startPage = -1;    // from "start:"
    int failures = 0;      // steps that ran and failed

private:
    struct Panes {
        HWND frame = nullptr, tree = nullptr, chooser = nullptr, grid = nullptr;
        bool Find();
    };
    void Then(const std::string& name, std::function<bool()> fn, DWORD deadlineMs = 5000)
    {
        m_driver.Step(name, std::move(fn), deadlineMs);
    }
    void AddHotkey(const std::string& step, int row, const std::vector<Key>& keys);
    // The answers given before a step go to the hook when that step runs.
    void HandAnswers();
    void Fail(const std::string& step, const std::string& why);

    BoxHook& m_hook;
    RunDriver& m_driver;
    Panes m_p;
    std::vector<int> m_pendingAnswers;
};

// Both modes: the folder ended with a backslash, the sample "dat.txt" and
// its pictures written when it has none, the library beside the program loaded (false: it did not load).
bool PrepareHostRun(std::string& folder, KestruneLib& lib);
int RunHostScript(const std::vector<std::string>& args);
