// The main job: the reference core loads the real Trivasel.dll and drives it
// through a scripted session, printing what the engine sends back after each
// step. Without arguments the built-in script runs; otherwise each argument is
// one step, and "@file" reads steps from a UTF-8 file, one per line.
#include <cstdlib>
#include <fstream>
#include "refcore/RefSession.h"
#include "refcore/GbkUtf8.h"

namespace {

// Only "0" asks for a new query; any other argument, even an empty one, clears all.
bool StepReset(Session& s, const std::string& arg)
{
    s.Plugin().ResetKBInfo(arg == "0" ? 0 : 1);
    return true;
}

bool StepType(Session& s, const std::string& arg)
{
    s.Keyboard().Type(arg);
    return true;
}

// An unknown key name sends nothing and fails the step.
bool StepKey(Session& s, const std::string& arg)
{
    UINT vk;
    bool right;
    if (!RefKeyboard::KeyByName(arg, vk, right))
        return false;
    s.Keyboard().Tap(vk, right);
    return true;
}

bool StepInput(Session& s, const std::string& arg)
{
    // The input has to be in place first, because the reset makes the engine query again.
    s.Core().SetInput(arg);
    s.Plugin().ResetKBInfo(0);
    return true;
}

bool StepSelect(Session& s, const std::string& arg)
{
    s.Plugin().SelectCandClause(static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)), LIST_CURRENT);
    return true;
}

// Base 0 lets the value be written in decimal, hex or octal: "16", "0x10" and "020" all set 16.
bool StepOptions(Session& s, const std::string& arg)
{
    s.Core().options = static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 0));
    s.notes.push_back("option word set to " + arg);
    return true;
}

bool StepConversion(Session& s, const std::string& arg)
{
    s.Core().conversion = static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 0));
    s.notes.push_back("conversion word set to " + arg);
    return true;
}

// These objects are constructed before main runs, which is how the steps get their names without
// main listing them; the click step joins in the same way from its own source file.
SessionStepRegistrar kSteps[] = {
    {"reset", &StepReset, "reset:<1|0>      zemqkb_ResetKBInfo (1 clear all, 0 query again)"},
    {"type", &StepType, "type:<text>      key events for each character"},
    {"key", &StepKey, "key:<name>       Space Enter Esc Backspace Tab Left Right Up Down Home End PageUp PageDown Delete Shift RShift Ctrl, or one character"},
    {"input", &StepInput, "input:<text>     set the core's input, then zemqkb_ResetKBInfo(0)"},
    {"select", &StepSelect, "select:<n>       zemqkb_SelectCandClause(n, current list)"},
    {"options", &StepOptions, "options:<value>  set the core's option word"},
    {"conversion", &StepConversion, "conversion:<value>  set the core's conversion word"},
};

// The order matters: click:2 needs the window turned on by the first step and the candidates
// brought up by "type:ni".
const char* const kDefaultScript[] = {"window:on", "type:nihao", "snapshot:", "key:Space", "type:ni", "click:2", "settings:2"};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> script;
    bool fixture = false;
    std::string dictDir;
    // Counts the arguments that are steps or step files, not the switches. With "--fixture" alone
    // it stays 0 and the built-in script runs; a step file holding only comments makes it 1, so
    // nothing runs.
    int steps = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fixture") {
            fixture = true;
            continue;
        }
        // 11 is the length of "--dict-dir=", so the rest of the argument is the folder.
        if (a.compare(0, 11, "--dict-dir=") == 0) {
            dictDir = a.substr(11);
            continue;
        }
        ++steps;
        // A lone "@" names no file and is passed on as a step.
        if (a.size() > 1 && a[0] == '@') {
            std::ifstream f(a.substr(1));
            if (!f) {
                std::printf("cannot read %s\n", a.c_str() + 1);
                return 1;
            }
            std::string line;
            while (std::getline(f, line)) {
                // getline removes the '\n' but can leave the '\r' of a CRLF file, which would
                // become part of the step's argument.
                while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                    line.pop_back();
                if (!line.empty() && line[0] != '#')
                    script.push_back(Utf8ToGbk(line));
            }
        } else {
            script.push_back(a);   // the command line arrives in the ANSI code page
        }
    }
    if (steps == 0)
        script.assign(std::begin(kDefaultScript), std::end(kDefaultScript));

    std::string libLine;
    const RefWordLib& lib = RefWordLib::Choose(fixture, dictDir, libLine);
    std::printf("%s\n", GbkToUtf8(libLine).c_str());
    Session session;
    RefCoreSetup setup;
    // The setup holds a pointer to the library, and has to be complete before Load takes it.
    setup.wordLib = &lib;
    setup.resetHotKeys = 1;
    setup.options = OPT_LEARNPHRASE | OPT_LEARNWORD;   // so that commits show what is learned
    if (!session.Load(setup))
        return 1;
    bool ok = true;
    // Run stands left of && so that the later steps still run after a failure; one failed step is
    // enough to make the exit code 1.
    for (const std::string& step : script)
        ok = session.Run(step) && ok;
    return ok ? 0 : 1;
}
