// A scripted session of the reference core against the real Trivasel.dll:
// the main job's engine room. A script is a list of steps "name:argument";
// each step is performed by a handler, and after it the session prints, in
// one place (ReportCalls), what the engine sent back: the keys' answers, the
// candidate page the core received, the composition display with its caret,
// commits, learned phrases and flag flips.
//
// Adding a step: a source file named main_session_<something>.cpp (linked
// into refcore_session) defines a handler and registers it with a static
//     static SessionStepRegistrar reg("png", &MyStep, "png:<file>  what it does");
// A handler that needs to run after every step (a window update) goes into
// Session::afterStep.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "refcore/RefCore.h"
#include "refcore/RefHost.h"

class Session;
using SessionStepFn = bool (*)(Session& session, const std::string& arg);

struct SessionStep {
    std::string name;
    SessionStepFn fn;
    std::string help;
};

std::vector<SessionStep>& SessionSteps();

struct SessionStepRegistrar {
    SessionStepRegistrar(const char* name, SessionStepFn fn, const char* help)
    {
        SessionSteps().push_back({name, fn, help});
    }
};

class Session {
public:
    explicit Session(FILE* out = stdout) : out_(out) {}

    // Puts up the host (RefHost: the plug-in, the installation folder with its
    // key-name files and list.ini, the core), hands over the configuration with
    // the hotkey reset flag, and prints what was taken. False when the plug-in
    // does not load.
    bool Load(const RefCoreSetup& setup);
    // Runs one step "name:arg" and prints its report.
    bool Run(const std::string& step);

    RefPlugin& Plugin() { return *plugin_; }
    RefCore& Core() { return *core_; }
    RefKeyboard& Keyboard() { return *keyboard_; }
    const RefInstallDir& Install() const { return *install_; }

    // Printing: texts are GBK and printed as UTF-8.
    void Print(const char* fmt, ...);
    void PrintGbk(const std::string& prefix, const std::string& gbk);
    // A caret marker '|' inserted at byte position caret.
    static std::string WithCaret(const std::string& text, uint32_t caret);

    // Called after every step, before its report, and after every key event
    // that is reported, before its report.
    std::vector<std::function<void(Session&)>> afterStep;
    std::vector<std::function<void(Session&, const RefKeyEvent&)>> afterKey;
    // Lines a step adds to its own report (printed first).
    std::vector<std::string> notes;

private:
    void OnKey(const RefKeyEvent& e);
    // Prints what reached the core since the last report.
    void ReportCalls(const char* indent);
    void PrintConfig();
    void PrintHotKeys();

    FILE* out_;
    std::unique_ptr<RefHost> host_;
    // Parts of host_, set once the library loaded (the plug-in at once).
    const RefInstallDir* install_ = nullptr;
    RefPlugin* plugin_ = nullptr;
    RefCore* core_ = nullptr;
    RefKeyboard* keyboard_ = nullptr;
    int stepNo_ = 0;
    size_t mark_ = 0;
};
