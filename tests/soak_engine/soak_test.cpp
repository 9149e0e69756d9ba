// Random sessions through the real Trivasel.dll, driven by the reference core:
// key presses and releases of every kind, chords, raw key events, clicks on
// candidates, resets, set-ups with other records, flips of the option and
// conversion words, and a core that changes its input, caret, current list
// and candidate data behind the engine's back. After every step the watch
// (SoakWatch.h) has checked what reached the core; a crash or a step that
// does not end names the seed and the step.
//
// Deterministic: each seed gives the same session. The CI run is short; for
// a long run set TRV_SOAK_SEEDS (number of seeds), TRV_SOAK_STEPS (steps per
// seed) and TRV_SOAK_SEED (first seed), or pass them as arguments
// --seeds=N --steps=N --seed=N; TRV_SOAK_TRACE=1 prints every step.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "tests/engine_keys/KeySession.h"
#include "refcore/RefCore.h"
#include "SoakWatch.h"
#include "refcore/RefInstall.h"

namespace {

// Settings of the whole run. The defaults give 12 seeds of 400 steps, 4800 steps in all. main
// fills them before the tests start, first from the environment and then from the arguments, so an
// argument wins over a variable.
struct SoakRun {
    uint32_t firstSeed = 1;
    uint32_t seeds = 12;
    uint32_t steps = 400;
    bool trace = false;
};
SoakRun g_run;

// Base 0 lets the value be written in decimal, as 0x10 for 16 or as 010 for 8. An unset or empty
// variable gives the fallback, but text that does not begin with a number gives 0, because strtoul
// reports it that way.
uint32_t EnvNumber(const char* name, uint32_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : fallback;
}

// ---- what a crash or a hang reports ----
std::atomic<uint32_t> g_seed{0}, g_step{0};
// Written before g_inStep turns true, so that a watchdog that sees the flag go up finds the start
// of this step and not that of the one before.
std::atomic<DWORD> g_stepStart{0};
std::atomic<bool> g_inStep{false};
// Fixed storage, so the crash handler can print the action without using the heap, which may be
// what broke. Say fills it before the action runs and cuts it to 255 characters.
char g_action[256] = {};
// The limit for a hang. It is separate from the 5000 ms check at the end of the test: a step of 8
// s finishes and then fails that check, while one of more than 20 s ends the process.
constexpr DWORD kStepLimitMs = 20000;

// Steps count from 0, so a failure in step 57 needs a run of 58 steps to be reached again; hence
// the + 1 in the rerun line.
void PrintWhere(const char* what)
{
    std::fprintf(stderr, "\n*** %s in seed %u, step %u: %s\n", what, g_seed.load(), g_step.load(), g_action);
    std::fprintf(stderr, "*** rerun: TRV_SOAK_SEED=%u TRV_SOAK_SEEDS=1 TRV_SOAK_STEPS=%u TRV_SOAK_TRACE=1\n",
                 g_seed.load(), g_step.load() + 1);
    // Both callers end the process with TerminateProcess, which does not flush the C streams.
    std::fflush(stderr);
}

// Runs as the filter for exceptions nobody handled. It reports the place as module plus offset
// because load addresses change between runs: a fault at 0x10001234 in a module loaded at
// 0x10000000 prints as +0x1234. An address outside every module leaves the handle null, so the
// name stays "?" and the offset is the full address.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    char what[400] = "exception";
    if (info && info->ExceptionRecord) {
        // Module and offset of the faulting code, for addr2line.
        void* at = info->ExceptionRecord->ExceptionAddress;
        HMODULE module = nullptr;
        char name[MAX_PATH] = "?";
        // The first flag makes the second argument an address inside the module in place of a
        // name. The second leaves the module's reference count alone, so there is no handle to
        // release.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(at), &module))
            GetModuleFileNameA(module, name, sizeof name);
        std::snprintf(what, sizeof what, "exception 0x%08lX at %s+0x%llX", info->ExceptionRecord->ExceptionCode, name,
                      static_cast<unsigned long long>(static_cast<char*>(at) - reinterpret_cast<char*>(module)));
    }
    PrintWhere(what);
    // Ends the process without running destructors or exit handlers, which could fault again in
    // the damaged state. Exit code 3 stands for a crash and 4, in Watchdog, for a hang.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Runs on its own thread and looks twice a second, so a hang is reported about 20 to 20.5 s after
// its step began. Only the time in which g_inStep is set counts: creating and tearing down a
// session are not timed.
void Watchdog()
{
    for (;;) {
        Sleep(500);
        if (g_inStep && GetTickCount() - g_stepStart > kStepLimitMs) {
            PrintWhere("step did not end within 20 s");
            TerminateProcess(GetCurrentProcess(), 4);
        }
    }
}

// ---- random material ----
const char* const kSyllables[] = {"ni", "hao", "zhong", "guo", "wo", "men", "ren", "min", "shi", "jie",
                                  "de", "ma", "xie", "nin", "hen", "zai", "zh", "g", "n", "h"};
// GBK characters, some with trail bytes that are ASCII letters or a backslash.
const char* const kGbkChars[] = {"你", "好", "中", "国", "人", "民", "啊", "的", "\x81\x61", "\x95\x5C", "\x81\x7A",
                                 "\xA1\xA1", "ā"};
const char kPunct[] = ",.;'[]-=/\\`";

// The one source of chance in a session. Each draw moves the shared generator, so adding, removing
// or reordering a draw anywhere changes what follows, and a seed noted earlier then stands for
// another session.
class Rng {
public:
    explicit Rng(uint32_t seed) : gen_(seed) {}
    // Gives 0 to n - 1, and 0 without a draw when n is 0, so callers that index with it must check
    // for an empty container themselves. The C++ standard fixes the numbers of mt19937 but not how
    // the distribution maps them, so a seed repeats its session only with the same standard
    // library.
    uint32_t Below(uint32_t n) { return n ? std::uniform_int_distribution<uint32_t>(0, n - 1)(gen_) : 0; }
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    uint32_t U32() { return static_cast<uint32_t>(gen_()); }
    uint64_t U64() { return (static_cast<uint64_t>(gen_()) << 32) | gen_(); }
    // The array's length is part of its type, so the index stays in range. An entry listed twice
    // is picked twice as often, which is how the tables below give weight to a choice.
    template <class T, size_t N>
    const T& Pick(const T (&a)[N]) { return a[Below(N)]; }

    // Joins 0 to maxSyllables syllables, so the result may be empty. With the longest syllable of
    // five letters, an apostrophe and a stray letter, each turn adds at most 7 bytes: Letters(4)
    // stays within 28, Letters(30) within 210.
    std::string Letters(uint32_t maxSyllables)
    {
        std::string s;
        const uint32_t n = Below(maxSyllables + 1);
        for (uint32_t i = 0; i < n; ++i) {
            s += Pick(kSyllables);
            if (Chance(8)) s += '\'';
            if (Chance(5)) s += static_cast<char>('a' + Below(26));
        }
        return s;
    }
    std::string Gbk(uint32_t maxChars)
    {
        std::string s;
        const uint32_t n = Below(maxChars + 1);
        for (uint32_t i = 0; i < n; ++i) s += Pick(kGbkChars);
        return s;
    }
    // What a core might hold as its input.
    std::string Input()
    {
        switch (Below(10)) {
        case 0: return std::string();
        case 1: return Letters(30) + Letters(30);                         // past the 64-byte limit
        case 2: return ">" + Letters(4);
        case 3: return Letters(2) + (Chance(50) ? "." : ":") + Letters(2);
        case 4: return Letters(2) + Gbk(3) + Letters(2);
        case 5: return "Ni" + Letters(2) + "A";
        // Mixing one-byte letters with two-byte characters moves the character boundaries about,
        // so a cut at a fixed byte count can fall inside a character. A turn may add nothing; the
        // loop goes on until 700 bytes are reached.
        case 6: { std::string s; while (s.size() < 700) s += Gbk(20) + Letters(3); return s; }
        case 7: return std::string(600 + Below(3000), 'a' + static_cast<char>(Below(26)));
        case 8: return Gbk(6);
        default: return Letters(4);
        }
    }
    // A candidate text of a non-pinyin library.
    std::string CandText()
    {
        switch (Below(9)) {
        case 0: return std::string();
        case 1: return "a" + Gbk(3);
        case 2: return Letters(3);
        // The bound is drawn again on each turn, so the body ends somewhere from 520 to 820 bytes,
        // past the engine's 512-byte texts. The letters "zg" at the end are then code letters that
        // lie beyond any such cut.
        case 3: { std::string s; while (s.size() < 520 + Below(300)) s += Pick(kGbkChars); return s + "zg"; }
        // The trail byte 0x61 is also the letter 'a'. Code that looks for the trailing code
        // letters byte by byte would take it for one of them and split the last character.
        case 4: return "\x81\x61\x81\x61zg";
        case 5: return Gbk(2) + "x" + Gbk(2);
        default: return Gbk(4) + Letters(1);
        }
    }
    // Stored pinyin: two bytes per syllable ('A' + number, '-' or '<').
    std::string Stored(uint32_t syllables)
    {
        std::string s;
        for (uint32_t i = 0; i < syllables; ++i) {
            s += static_cast<char>('A' + Below(17));   // 16 syllables in the table, one past it
            s += Chance(70) ? '-' : '<';
        }
        return s;
    }
    // One digit from 0 to 6 for each of n. OddData sometimes passes an n that differs from the
    // number of syllables, to make the tones disagree with the pinyin beside them.
    std::string Tones(uint32_t n)
    {
        std::string s;
        for (uint32_t i = 0; i < n; ++i) s += static_cast<char>('0' + Below(7));
        return s;
    }

private:
    std::mt19937 gen_;
};

// Key events the user or the core can make; vk with its side for Shift and Ctrl.
struct Key {
    UINT vk;
    bool right;
};

// Plays the session of one seed. Run loads the engine, sets it up through a first core and repeats
// Step; Step lets StepBody do one random action and then has CheckSelection compare the outcome
// with what ExpectSelection noted before the key went out. Whatever the engine calls goes through
// the watch, whose violations Run reads after each step.
class SoakSession {
public:
    SoakSession(uint32_t seed, uint32_t steps) : rng_(seed), seed_(seed), steps_(steps) {}

    void Run()
    {
        soak::Watch& w = soak::Watch::Get();
        // The watch is shared by all sessions of the process, so what an earlier one left would be
        // charged to this seed. The counters are not reset here, as the test prints them as totals
        // after the last seed.
        w.violations.clear();
        plugin_ = std::make_unique<RefPlugin>();
        ASSERT_TRUE(plugin_->Loaded()) << plugin_->Path();
        // The keyboard works on the plugin and NewCore needs it loaded, so the plugin comes first.
        // The assert before this line leaves Run at once if the library did not load.
        kb_ = std::make_unique<RefKeyboard>(*plugin_);
        NewCore(true);

        for (uint32_t step = 0; step < steps_; ++step) {
            g_step = step;
            w.BeginStep();
            g_stepStart = GetTickCount();
            g_inStep = true;
            const DWORD t0 = GetTickCount();
            Step();
            // Lowered before the checks that follow, so that their time does not count towards the
            // hang limit.
            g_inStep = false;
            const DWORD took = GetTickCount() - t0;
            if (took > maxStepMs_) maxStepMs_ = took;
            // Comes before the violations are read, so that anything found here is still reported
            // with this step and its action.
            w.EndStep();
            if (g_run.trace) std::fprintf(stderr, "seed %u step %u: %s\n", seed_, step, g_action);
            if (!w.violations.empty()) {
                std::string all;
                for (const std::string& v : w.violations) all += "\n  " + v;
                ADD_FAILURE() << "seed " << seed_ << ", step " << step << " (" << g_action << "):" << all
                              << "\n  rerun: TRV_SOAK_SEED=" << seed_ << " TRV_SOAK_SEEDS=1 TRV_SOAK_STEPS="
                              << step + 1 << " TRV_SOAK_TRACE=1";
                // The first bad step ends the session: later steps would start from a state
                // already known to be wrong and only blur the report.
                break;
            }
        }
        // Held keys are let go while the engine and its cores still exist. Then the users go
        // before what they use: the keyboard before the plugin it was built on, and the plugin
        // before the cores it points into.
        kb_->ReleaseAll();
        kb_.reset();
        plugin_.reset();
        cores_.clear();
    }

    DWORD maxStepMs() const { return maxStepMs_; }
    uint64_t busySteps = 0;   // steps that began with input pending

private:
    // The newest core is the one the steps change and check. A reference taken before NewCore
    // stays valid, since the vector holds pointers, but it then names the older core.
    RefCore& core() { return *cores_.back(); }

    // The text goes through "%s" so that a percent sign in it is not read as a format. Call it
    // before the action it describes, or a crash would be reported under the previous action.
    void Say(const std::string& s) { std::snprintf(g_action, sizeof g_action, "%s", s.c_str()); }

    // A core with a random set-up; the first one configures the engine, a
    // later one stands for a core whose libraries changed (the earlier cores
    // stay alive: the engine keeps pointers into the first).
    void NewCore(bool first)
    {
        RefCoreSetup s;
        // Nine times in ten the core has 1 to 6 libraries; otherwise it has one or none, so that
        // an engine without a single list is met as well. The indices drawn below may lie at or
        // past this count on purpose.
        s.listCount = rng_.Chance(10) ? rng_.Below(2) : 1 + rng_.Below(6);
        switch (rng_.Below(6)) {
        case 0: s.pyList = NO_PINYIN_LIST; break;
        case 1: s.pyList = s.listCount + rng_.Below(3); break;     // no pinyin library either
        default: s.pyList = s.listCount ? rng_.Below(s.listCount) : 0; break;
        }
        s.pageSize = static_cast<uint16_t>(rng_.Chance(5) ? 0 : 1 + rng_.Below(10));
        s.maxRows = rng_.Below(s.listCount + 2);
        s.codeMode = rng_.Chance(50) ? CODEMODE_CUT : 0;
        s.curList = rng_.Chance(10) ? rng_.Below(s.listCount + 3) : (s.listCount ? rng_.Below(s.listCount) : 0);
        s.listOrder = RandomOrder(s.listCount);
        for (uint32_t k = 0; k < s.listCount; ++k) s.listSource.push_back(static_cast<int>(rng_.Below(3)));
        s.resetHotKeys = rng_.Chance(30) ? 1 : 0;
        s.iniPath = folder_.path() + "list.ini";
        s.conversion = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;
        if (rng_.Chance(20)) s.conversion = rng_.U32() & (IME_CMODE_NATIVE | IME_CMODE_SYMBOL | IME_CMODE_FULLSHAPE);
        s.options = rng_.Chance(30) ? RandomOptions() : 0;
        // The hotkey file has to exist before the Init below, and it is written once for the
        // session. noPinyin_ also keeps the answer of the first set-up, and CheckSelection goes by
        // it even after later set-ups.
        if (first) {
            WriteHotKeys();
            noPinyin_ = s.pyList >= s.listCount;
        }

        cores_.push_back(std::make_unique<RefCore>(s));
        RefCore& c = core();
        c.logGetInfo = false;
        // The hook runs inside an engine call, so data can change in the middle of a step. Its
        // draws come from the session's generator: if the engine makes one query more or less, all
        // later choices shift and the same seed plays another session.
        c.onQuery = [this](const char*, uint32_t listIndex, uint32_t) { OddData(listIndex); };
        soak::Watch& w = soak::Watch::Get();
        const J_KbConfig cfg = c.Config();
        // The watch is told of the record before the engine gets it, and the engine is handed the
        // callbacks that w.Slots returns, not the core's own.
        if (first)
            w.FirstInit(cfg);
        else
            w.LaterInit(cfg, sizeof(cfg));
        c.Init(*plugin_, cfg, sizeof(cfg), w.Slots(c.Callbacks()), sizeof(J_CallFucSlots));
    }

    // Shuffles the ids 0 to n - 1 and then damages the order in up to four ways. The steps build
    // on each other, so a later one may overwrite or cut off what an earlier one put in. With n of
    // 0 the order stays empty.
    std::vector<uint32_t> RandomOrder(uint32_t n)
    {
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < n; ++i) order.push_back(i);
        // Swaps from the end, each place with one at or before it, which makes all orders equally
        // likely. For n = 3 the last place swaps with one of three, then the middle one with one
        // of two.
        for (uint32_t i = n; i > 1; --i) std::swap(order[i - 1], order[rng_.Below(i)]);
        if (rng_.Chance(15) && n) order[rng_.Below(n)] = LIST_CURRENT;
        if (rng_.Chance(10) && n > 1) order[rng_.Below(n)] = order[rng_.Below(n)];   // a repeated id
        if (rng_.Chance(10) && n) order[rng_.Below(n)] = n + rng_.Below(4);          // names no list
        if (rng_.Chance(10) && n) order.resize(rng_.Below(n));                       // shorter than the lists
        return order;
    }

    // Draws each of the ten bits on its own, so 3 or 4 of them are set on average and unusual
    // combinations come up too. Single bits are flipped later by CoreStep.
    uint32_t RandomOptions()
    {
        static const uint32_t kBits[] = {OPT_MIXEDPAGE,      OPT_TONEMARKS,    OPT_DOUBLEPINYIN, OPT_FIFTHKEYCOMMIT,
                                         OPT_UNIQUECOMMIT,   OPT_EMPTYCLEAR,   OPT_WEBADDRESS,   OPT_LEARNPHRASE,
                                         OPT_LEARNWORD,      OPT_TEMPENGLISH};
        uint32_t o = 0;
        for (uint32_t b : kBits)
            if (rng_.Chance(35)) o |= b;
        return o;
    }

    // The "HOTKEY" section: the defaults, or bindings that meet the key tables
    // in unusual places.
    void WriteHotKeys()
    {
        // Removed first, so that no binding from an earlier session is left in a session meant to
        // use the defaults.
        const std::string ini = folder_.path() + "list.ini";
        DeleteFileA(ini.c_str());
        if (rng_.Chance(50)) return;
        // Set even if the draws below happen to write no binding. That errs on the careful side:
        // ExpectSelection then merely makes no prediction in this session.
        defaultHotKeys_ = false;
        static const char* const kBindings[][2] = {
            {"200020", "."},          {"200019", "A"},          {"210010", "Shift + 5"}, {"200024", "F5"},
            {"200021", "Space"},      {"200001", "Ctrl + 1"},   {"200013", "Esc\tF2"},   {"210000", "1\tSpace"},
            {"200025", "Tab\tF3"},    {"200014", "Shift\tCtrl"}, {"200022", "'\t;"},     {"200015", "-\tPage Up"},
            {"210013", "Shift + 4"},  {"200017", "Home\tA"},    {"200023", "Shift + A"}, {"210008", "0"},
        };
        for (const auto& b : kBindings)
            if (rng_.Chance(40)) WritePrivateProfileStringA("HOTKEY", b[0], b[1], ini.c_str());
    }

    // Candidate data the fixture would never give: long, empty, starting with
    // ASCII, trail bytes that are letters, syllables past the table, null elements.
    void OddData(uint32_t listIndex)
    {
        // While the switch is on, about half of the queries get new data; the others find what the
        // core already holds, including odd data from before.
        if (!oddData_ || !rng_.Chance(50)) return;
        RefCore& c = core();
        if (listIndex == c.pyList) {
            RefPyAnswer a;
            const uint32_t groups = rng_.Below(4);
            for (uint32_t g = 0; g < groups; ++g) {
                a.text.emplace_back();
                a.code.emplace_back();
                a.pinyin.emplace_back();
                a.tones.emplace_back();
                const uint32_t words = rng_.Below(6);
                for (uint32_t i = 0; i < words; ++i) {
                    // Text, code, pinyin and tones are parallel lists with one entry per word. One
                    // word in twenty claims 100 to 299 syllables while its text usually stops at 8
                    // characters, so the stored pinyin can be far longer than the text it belongs
                    // to.
                    const uint32_t syl = rng_.Chance(5) ? 100 + rng_.Below(200) : rng_.Below(5);
                    std::string text = rng_.Chance(10) ? rng_.CandText() : rng_.Gbk(syl < 8 ? syl : 8);
                    a.text.back().push_back(text);
                    a.code.back().push_back(rng_.Stored(syl));
                    a.pinyin.back().push_back(rng_.Stored(syl));
                    // One word in five gets a number of tones that has nothing to do with its
                    // syllables, from none to seven.
                    a.tones.back().push_back(rng_.Tones(rng_.Chance(80) ? syl : rng_.Below(8)));
                }
            }
            c.SetPyCandidates(a);
            if (rng_.Chance(10)) c.SetPyElement(PYDATA_PINYIN, {{"A-"}});   // fewer entries than texts
            if (rng_.Chance(5)) c.SetPyElementNull(rng_.Pick(kPyElements));
            return;
        }
        // A negative index means that the id names no library with candidates of its own, so there
        // is nothing to replace. The current list may hold such an id, since CoreStep sets it at
        // random.
        const int k = c.NormalIndex(listIndex);
        if (k < 0) return;
        std::vector<std::string> texts;
        const uint32_t n = rng_.Below(14);
        for (uint32_t i = 0; i < n; ++i) texts.push_back(rng_.CandText());
        c.SetListCandidates(static_cast<size_t>(k), texts);
    }
    static constexpr uint32_t kPyElements[] = {PYDATA_TEXT, PYDATA_CODE, PYDATA_PINYIN, PYDATA_TONES};

    // ---- keys ----
    void Tap(UINT vk, bool right = false) { kb_->Tap(vk, right); }

    // right applies to Shift alone; other held keys are pressed on their usual side. The order of
    // release matters for chords of two modifiers: Ctrl and Shift let go in the order pressed
    // leave Shift down last, the other way round Ctrl.
    void Chord(std::initializer_list<UINT> held, UINT vk, bool right = false)
    {
        for (UINT h : held) kb_->Press(h, right && h == VK_SHIFT);
        kb_->Tap(vk);
        // Released in the order pressed, or the other way round.
        if (rng_.Chance(50)) {
            for (UINT h : held) kb_->Release(h, right && h == VK_SHIFT);
        } else {
            std::vector<UINT> v(held);
            for (size_t i = v.size(); i-- > 0;) kb_->Release(v[i], right && v[i] == VK_SHIFT);
        }
    }

    // Enter on a web address opens it: a browser process each time, so only a
    // few per seed, and none of an address of 900 bytes or more (Wine 8's
    // ShellExecuteA faults on addresses of about a thousand characters).
    bool OpensAddress()
    {
        // Looks for a dot or colon anywhere in the input, which is a wide net. A text the engine
        // would not open then only costs a unit of the budget or turns one Enter into Esc.
        RefCore& c = core();
        if (!(c.options & OPT_WEBADDRESS) || c.Input().empty()) return false;
        return c.Input().find_first_of(".:") != std::string::npos;
    }
    bool MayOpenAddress() { return addressBudget_ > 0 && core().Input().size() < 900; }

    // r is a percentage and the limits add up: 34 in 100 letters, 10 digits, 6 Space, 16 editing
    // keys, 4 Shift, 2 Ctrl, 10 chords, 8 punctuation and 10 other keys. Changing one limit also
    // changes the share of the branch after it.
    void KeyStep()
    {
        static const UINT kEditing[] = {VK_RETURN, VK_ESCAPE, VK_BACK, VK_BACK, VK_BACK, VK_DELETE, VK_LEFT,
                                        VK_LEFT,   VK_RIGHT,  VK_UP,   VK_DOWN, VK_HOME,   VK_END,  VK_PRIOR,
                                        VK_NEXT,   VK_TAB};
        static const UINT kPunctKeys[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
        // Runs parallel to kEditing: one index serves both, so an entry added, moved or repeated
        // in one table must be changed in the other too.
        static const char* const kEditNames[] = {"Enter", "Esc", "Backspace", "Backspace", "Backspace", "Delete",
                                                 "Left", "Left", "Right", "Up", "Down", "Home", "End", "PageUp",
                                                 "PageDown", "Tab"};
        const uint32_t r = rng_.Below(100);
        if (r < 34) {
            const std::string syl = rng_.Pick(kSyllables);
            // Taking most letters from real syllables keeps the input close to pinyin, so that
            // queries find something; the rest are any letter.
            const char ch = rng_.Chance(70) ? syl[rng_.Below(static_cast<uint32_t>(syl.size()))]
                                            : static_cast<char>('a' + rng_.Below(26));
            Say(std::string("tap ") + ch);
            // The virtual-key code of a letter is its capital in ASCII, so 'n' becomes 0x4E.
            // Digits equal their ASCII codes and need no such step.
            Tap(static_cast<UINT>(ch - 'a' + 'A'));
        } else if (r < 44) {
            const char d = static_cast<char>('0' + rng_.Below(10));
            Say(std::string("tap digit ") + d);
            // Digit 0 stands for the tenth candidate. The call has to come before the key, because
            // it copies the page that the choice will replace.
            ExpectSelection(d == '0' ? 10 : static_cast<uint32_t>(d - '0'));
            Tap(static_cast<UINT>(d));
        } else if (r < 50) {
            Say("tap Space");
            ExpectSelection(1);
            Tap(VK_SPACE);
        } else if (r < 66) {
            const uint32_t i = rng_.Below(sizeof(kEditing) / sizeof(kEditing[0]));
            // Decided before anything is sent: Enter would open the address, so Esc takes its
            // place once the budget is spent or the address is too long.
            if (kEditing[i] == VK_RETURN && OpensAddress() && !MayOpenAddress()) {
                Say("tap Esc (in place of Enter on an address)");
                Tap(VK_ESCAPE);
                return;
            }
            if (kEditing[i] == VK_RETURN && OpensAddress()) --addressBudget_;
            Say(std::string("tap ") + kEditNames[i]);
            Tap(kEditing[i]);
        } else if (r < 70) {
            const bool right = rng_.Chance(40);
            Say(right ? "tap RShift" : "tap Shift");
            Tap(VK_SHIFT, right);
        } else if (r < 72) {
            Say("tap Ctrl");
            Tap(VK_CONTROL, rng_.Chance(30));
        } else if (r < 82) {
            ChordStep();
        } else if (r < 90) {
            const UINT vk = rng_.Pick(kPunctKeys);
            const bool shift = rng_.Chance(30);
            Say(std::string(shift ? "Shift+" : "") + "punct key " + std::to_string(vk));
            if (shift)
                Chord({VK_SHIFT}, vk);
            else
                Tap(vk);
        } else {
            OtherKeyStep();
        }
    }

    void ChordStep()
    {
        switch (rng_.Below(11)) {
        case 0: {
            const UINT vk = 'A' + rng_.Below(26);
            Say("Shift+" + std::string(1, static_cast<char>(vk)));
            Chord({VK_SHIFT}, vk, rng_.Chance(30));
            break;
        }
        case 1: {
            const UINT vk = '0' + rng_.Below(10);
            Say("Shift+digit " + std::string(1, static_cast<char>(vk)));
            Chord({VK_SHIFT}, vk);
            break;
        }
        case 2: Say("Shift+Tab"); Chord({VK_SHIFT}, VK_TAB); break;
        case 3: Say("Shift+. ('>')"); Chord({VK_SHIFT}, VK_OEM_PERIOD); break;
        case 4: {
            const UINT vk = 'A' + rng_.Below(26);
            Say("Ctrl+" + std::string(1, static_cast<char>(vk)));
            Chord({VK_CONTROL}, vk);
            break;
        }
        case 5: Say("Ctrl+Shift+K"); Chord({VK_CONTROL, VK_SHIFT}, 'K'); break;
        case 6: Say("Ctrl+Shift+C"); Chord({VK_CONTROL, VK_SHIFT}, 'C'); break;
        case 7:
            // Right Shift with Enter is treated like Enter alone: it draws on the same budget and
            // gives way to Esc.
            if (OpensAddress() && !MayOpenAddress()) {
                Say("RShift+Esc");
                Chord({VK_SHIFT}, VK_ESCAPE, true);
                break;
            }
            if (OpensAddress()) --addressBudget_;
            Say("RShift+Enter");
            Chord({VK_SHIFT}, VK_RETURN, true);
            break;
        case 8: {
            // Shift held over several keys, then released alone.
            Say("Shift held over letters");
            kb_->Press(VK_SHIFT);
            // Taps none, one or two letters. With none, Shift goes down and up alone, the same as
            // a plain tap.
            for (uint32_t i = rng_.Below(3); i-- > 0;) kb_->Tap('A' + rng_.Below(26));
            kb_->Release(VK_SHIFT);
            break;
        }
        case 9: {
            // Modifier pressed, released without anything else, in a tangle.
            Say("Ctrl down, Shift tap, Ctrl up");
            kb_->Press(VK_CONTROL);
            kb_->Tap(VK_SHIFT);
            kb_->Release(VK_CONTROL);
            break;
        }
        default: {
            const UINT vk = '0' + rng_.Below(10);
            Say("Ctrl+digit " + std::string(1, static_cast<char>(vk)));
            Chord({VK_CONTROL}, vk);
            break;
        }
        }
    }

    void OtherKeyStep()
    {
        switch (rng_.Below(7)) {
        case 0: {
            const UINT vk = VK_F1 + rng_.Below(12);
            Say("tap F" + std::to_string(vk - VK_F1 + 1));
            Tap(vk);
            break;
        }
        case 1: {
            // The 16 codes from VK_NUMPAD0 cover the ten keypad digits and the six operator keys
            // behind them.
            const UINT vk = VK_NUMPAD0 + rng_.Below(16);
            Say("tap keypad " + std::to_string(vk));
            Tap(vk);
            break;
        }
        case 2: Say("tap Insert"); Tap(VK_INSERT); break;
        case 3:
            Say("Caps Lock");
            // Bit 0 of a key's state byte is its toggle, so this turns Caps Lock to the opposite
            // of what it is.
            kb_->SetCapsLock(!(kb_->keyState[VK_CAPITAL] & 1));
            break;
        case 4: {
            Say("Alt+letter");
            Chord({VK_MENU}, 'A' + rng_.Below(26));
            break;
        }
        case 5: {
            // A key event straight from the core: any code (also 256 and more),
            // any key data, any character.
            const uint32_t vk = rng_.Chance(40) ? 256 + rng_.Below(0x10000) : rng_.Below(256);
            uint64_t data = rng_.U64();
            if (rng_.Chance(50)) data &= 0xFFFFFFFFull;
            // In the data of a Windows key message bit 31 marks a release. Random data has it set
            // half the time; this raises the share to about 65 in 100.
            if (rng_.Chance(30)) data |= 1ull << 31;
            // The character goes into the high byte and the key code into the low one. A code of
            // 256 or more loses its upper part here, so 0x1041 is passed on as 0x41, while
            // ProcessKey still sees it whole.
            uint32_t keyWord = (rng_.Below(256) << 8) | (vk & 0xFF);
            // Flipping the lowest bit turns Enter, 0x0D, into 0x0C, so that no address is opened
            // outside the budget.
            if ((keyWord & 0xFF) == VK_RETURN && OpensAddress()) keyWord ^= 1;
            char buf[128];
            std::snprintf(buf, sizeof buf, "raw key vk %u data 0x%llX word 0x%X", vk,
                          static_cast<unsigned long long>(data), keyWord);
            Say(buf);
            // The usual order of an input method: the key is translated only if ProcessKey has
            // claimed it. The default case below leaves out the question.
            if (plugin_->ProcessKey(vk, data, kb_->keyState)) plugin_->ImeToAsciiEx(keyWord, 0, kb_->keyState);
            break;
        }
        default: {
            // The core calls zemqkb_ImeToAsciiEx without asking first.
            uint32_t keyWord = rng_.Below(0x10000);
            if ((keyWord & 0xFF) == VK_RETURN && OpensAddress()) keyWord ^= 1;
            Say("ImeToAsciiEx alone, word 0x" + std::to_string(keyWord));
            plugin_->ImeToAsciiEx(keyWord, 0, kb_->keyState);
            break;
        }
        }
    }

    // ---- the core's own moves ----
    void CoreStep()
    {
        RefCore& c = core();
        // The 17 values include three pairs that share a branch, so selecting a candidate,
        // flipping an option and setting the input come up twice as often as the other moves.
        switch (rng_.Below(17)) {
        case 0:
        case 1: {
            const uint32_t number = rng_.Chance(80) ? rng_.Below(12) : rng_.U32();
            uint32_t list = LIST_CURRENT;
            if (rng_.Chance(50)) list = rng_.Chance(80) ? rng_.Below(c.listCount + 2) : rng_.U32();
            Say("select " + std::to_string(number) + " list " + std::to_string(list));
            // A prediction is made only for the current list, as the page on display is what it is
            // compared with.
            if (list == LIST_CURRENT) ExpectSelection(number);
            plugin_->SelectCandClause(number, list);
            break;
        }
        case 2: {
            const uint32_t full = rng_.Chance(10) ? rng_.U32() : rng_.Below(2);
            Say("reset " + std::to_string(full));
            plugin_->ResetKBInfo(full);
            break;
        }
        case 3:
        case 4: {
            static const uint32_t kBits[] = {OPT_MIXEDPAGE,    OPT_TONEMARKS,    OPT_DOUBLEPINYIN, OPT_FIFTHKEYCOMMIT,
                                             OPT_UNIQUECOMMIT, OPT_EMPTYCLEAR,   OPT_WEBADDRESS,   OPT_LEARNPHRASE,
                                             OPT_LEARNWORD,    OPT_TEMPENGLISH,  0x40000000u};
            const uint32_t bit = rng_.Pick(kBits);
            // The engine is not told of the flip, so it takes effect when the engine next looks.
            // This changes the rules in the middle of a composition.
            c.options ^= bit;
            Say("option flip 0x" + std::to_string(bit));
            break;
        }
        case 5: {
            static const uint32_t kBits[] = {IME_CMODE_NATIVE, IME_CMODE_FULLSHAPE, IME_CMODE_SOFTKBD, IME_CMODE_SYMBOL,
                                             CMODE_ALLROWS,    CMODE_TRADITIONAL};
            const uint32_t bit = rng_.Pick(kBits);
            c.conversion ^= bit;
            Say("conversion flip " + std::to_string(bit));
            break;
        }
        case 6: {
            c.softKbLayout = rng_.Chance(10) ? SOFTKB_NONE : rng_.Below(14);
            if (rng_.Chance(50)) c.conversion |= IME_CMODE_SOFTKBD;
            Say("soft keyboard layout " + std::to_string(c.softKbLayout));
            break;
        }
        case 7:
        case 8: {
            const std::string text = rng_.Input();
            uint32_t caret = static_cast<uint32_t>(text.size());
            // SetInput gets a caret that CharBoundary has fitted to the text's characters. Carets
            // inside a character or beyond the text come from SetCaretUnchecked below.
            if (rng_.Chance(40)) caret = CharBoundary(text, rng_.Below(caret + 1));
            c.SetInput(text, caret);
            if (rng_.Chance(15)) c.SetCaretUnchecked(rng_.Chance(50) ? caret + 1 + rng_.Below(50) : rng_.U32());
            const bool query = rng_.Chance(50);
            Say("input set to " + soak::Hex(text, 24) + " caret " + std::to_string(c.Caret()) +
                (query ? ", then reset 0" : ""));
            if (query) plugin_->ResetKBInfo(0);
            break;
        }
        case 9:
            c.open = !c.open;
            Say(c.open ? "opened" : "closed");
            break;
        case 10:
            // Up to one past the last library, or any 32-bit number, so the current list may name
            // no library at all until a later step changes it.
            c.curList = rng_.Chance(70) ? rng_.Below(c.listCount + 1) : rng_.U32();
            Say("current list set to " + std::to_string(c.curList));
            break;
        case 11:
            // Long texts put double-byte characters near the 512-byte limit: after 511 x's the
            // first of them has one byte on each side of it.
            c.auxText = rng_.Chance(30) ? std::string(500 + rng_.Below(200), 'x') + rng_.Gbk(4) : rng_.Gbk(5);
            Say("aux text of " + std::to_string(c.auxText.size()) + " bytes");
            break;
        case 12:
            c.SetListOrder(RandomOrder(c.listCount));
            Say("display order changed");
            break;
        case 13:
            c.maxRows = rng_.Below(c.listCount + 2);
            c.codeMode = rng_.Chance(50) ? CODEMODE_CUT : static_cast<uint16_t>(rng_.Below(4));
            Say("rows " + std::to_string(c.maxRows) + " code mode " + std::to_string(c.codeMode));
            break;
        case 14: {
            // Set-up again: another page size, record size and hotkey reset.
            J_KbConfig cfg = c.Config();
            cfg.nPageSize = static_cast<uint16_t>(rng_.Chance(10) ? 0 : 1 + rng_.Below(10));
            cfg.bResetHotKeys = rng_.Chance(30) ? 1 : 0;
            // Other counts and pinyin positions, but a record true to its own
            // array: no more candidate sequences than pListData holds.
            if (rng_.Chance(20)) cfg.nListCount = rng_.Below(c.listCount + 1);
            // Each list that is not the pinyin one needs a sequence. If the core holds 2, a record
            // of 3 lists with pinyin at 1 fits; with pinyin moved to 5 all 3 would need one, so
            // the loop below lowers the count to 2.
            if (rng_.Chance(20)) cfg.nPyList = rng_.Below(8);
            while (cfg.nListCount - (cfg.nPyList < cfg.nListCount ? 1u : 0u) > c.NormalCount()) --cfg.nListCount;
            // One record in five gets a size from 0 to 39 bytes more than the structure, so it may
            // end inside a field or claim more than there is.
            uint32_t cfgSize = rng_.Chance(80) ? sizeof(cfg) : rng_.Below(sizeof(cfg) + 40);
            // A record that gives pListData but not its number of libraries
            // (16 to 19 bytes) is only true to its array while the core has as
            // many libraries as the first.
            if (cores_.size() > 1 && cfgSize >= 16 && cfgSize < 20) cfgSize = 8;
            // Cut callback tables have 0 to 48 bytes in steps of 8, the size of a pointer in a
            // 64-bit build, so that they end between two entries.
            const uint32_t cbSize = rng_.Chance(90) ? sizeof(J_CallFucSlots) : 8 * rng_.Below(7);
            soak::Watch& w = soak::Watch::Get();
            // Gets the size as well as the record, since a short record states only part of its
            // fields.
            w.LaterInit(cfg, cfgSize);
            Say("set-up again, " + std::to_string(cfg.nListCount) + " lists, pinyin at " + std::to_string(cfg.nPyList) +
                ", page size " + std::to_string(cfg.nPageSize) + " record size " +
                std::to_string(cfgSize) + " callbacks " + std::to_string(cbSize));
            c.Init(*plugin_, cfg, cfgSize, w.Slots(c.Callbacks()), cbSize);
            break;
        }
        case 15:
            if (rng_.Chance(30)) {
                Say("a core with other libraries sets up the engine");
                NewCore(false);
            } else {
                oddData_ = !oddData_;
                Say(oddData_ ? "odd candidate data on" : "odd candidate data off");
            }
            break;
        default: {
            // Typed letters in a row, as a user composes.
            const std::string letters = rng_.Letters(3);
            Say("type " + letters);
            kb_->Type(letters);
            break;
        }
        }
    }

    static uint32_t CharBoundary(const std::string& s, uint32_t pos)
    {
        return static_cast<uint32_t>(GbkCutLength(s.data(), s.size(), pos));
    }

    // The choice of candidate k of the page the core holds, when nothing else
    // can take the key: the commit that follows is that candidate (cut before
    // its code letters). Only without a pinyin library (whose candidates may
    // convert part of the input) and with the built-in hotkeys.
    void ExpectSelection(uint32_t k)
    {
        // Sessions with a pinyin library are noted here too; CheckSelection then applies a looser
        // test to them. Each condition below rules out a state in which the key could mean
        // something else or the page could be out of date, and without a note no check is made.
        RefCore& c = core();
        const std::string& in = c.Input();
        if (!pageFresh_ || !defaultHotKeys_ || !c.open || in.empty()) return;
        if (k == 0 || k > c.page.size() || (c.conversion & IME_CMODE_SOFTKBD)) return;
        if ((c.options & OPT_TEMPENGLISH) && in[0] == '>') return;
        if ((c.options & OPT_WEBADDRESS) && in.find_first_of(".:") != std::string::npos) return;
        // Counts from 1, so that 0 can mean no prediction. The page is copied because the choice
        // replaces it, and the number of commits so far is the index at which the next one will
        // stand.
        expect_ = k;
        pageBefore_ = c.page;
        commitsBefore_ = c.commits.size();
    }

    void CheckSelection()
    {
        // Most actions choose no candidate, or do so in a state that ExpectSelection turned down.
        if (!expect_) return;
        RefCore& c = core();
        soak::Watch& w = soak::Watch::Get();
        ++w.choices;
        const std::string& cand = pageBefore_[expect_ - 1];
        if (!noPinyin_) {
            // A pinyin candidate may convert only part of the input: its text
            // then shows in the display, else in the commit, after the texts
            // converted before it. Its first character is enough to tell
            // which candidate was taken, unless it is a code letter that the
            // selection cuts off; texts near the 512-byte limit are cut.
            const std::string first = cand.substr(0, static_cast<unsigned char>(cand[0]) >= 0x80 ? 2 : 1);
            // Only the first commit after the choice is looked at; without one, the text must
            // still be in the display. An empty candidate has an empty first character, which is
            // found in any text, so it raises no complaint.
            const bool committed = c.commits.size() > commitsBefore_;
            const std::string& where = committed ? c.commits[commitsBefore_] : c.display;
            const bool codeLetter = first[0] >= 'a' && first[0] <= 'z';
            if (!codeLetter && where.size() < 480 && where.find(first) == std::string::npos)
                w.Fail("candidate " + std::to_string(expect_) + " " + soak::Hex(cand) + " chosen, " +
                       (committed ? "committed " : "display ") + soak::Hex(where));
            return;
        }
        if (c.commits.size() <= commitsBefore_) {
            w.Fail("candidate " + std::to_string(expect_) + " of a page of " + std::to_string(pageBefore_.size()) +
                   " chosen, nothing committed");
            return;
        }
        const std::string& commit = c.commits[commitsBefore_];
        // The commit has to be the beginning of the candidate: for "甲a" the commit "甲" passes and
        // "乙" fails. A commit longer than the candidate fails too, as the comparison reaches no
        // further than the candidate's own bytes.
        if (cand.compare(0, commit.size(), commit) != 0)
            w.Fail("candidate " + std::to_string(expect_) + " " + soak::Hex(cand) + " chosen, " + soak::Hex(commit) +
                   " committed");
    }

    // Keeps pageFresh_ true to what the core shows. If the watch's dones counter moved, the page
    // counts as current; a core step without that makes it stale; a key step without it leaves the
    // flag alone. This comes last, so a prediction is made with the state from before the step.
    void Step()
    {
        soak::Watch& w = soak::Watch::Get();
        expect_ = 0;
        const uint64_t donesBefore = w.dones;
        bool coreStep = false;
        StepBody(coreStep);
        CheckSelection();
        if (w.dones != donesBefore)
            pageFresh_ = true;
        else if (coreStep)
            pageFresh_ = false;
    }

    void StepBody(bool& coreStep)
    {
        RefCore& c = core();
        // Closed or English input is a short excursion: most steps compose.
        if (!c.open && rng_.Chance(30)) c.open = 1;
        if (!(c.conversion & IME_CMODE_NATIVE) && rng_.Chance(10)) c.conversion |= IME_CMODE_NATIVE;
        // Counted before the action, so a step that empties the input is included and one that
        // starts a new input is not.
        if (!c.Input().empty()) ++busySteps;
        // Gives about 12 steps in 100 to typed letters. The 76 applies to what is left, which
        // makes roughly 67 in 100 single keys and 21 core moves.
        if (rng_.Chance(12)) {
            const std::string letters = rng_.Letters(3);
            Say("type " + letters);
            kb_->Type(letters);
        } else if (rng_.Chance(76)) {
            KeyStep();
        } else {
            coreStep = true;
            CoreStep();
        }
    }

    Rng rng_;
    uint32_t seed_, steps_;
    // Key-name files that name the left and right modifiers apart.
    struct SplitKeyFolder : RefInstallDir {
        SplitKeyFolder() : RefInstallDir("soak", false) { WriteSplitKeyFiles(); }
        const std::string& path() const { return Folder(); }
    };
    // Declared ahead of the plugin and the cores, so the folder is there before them and outlives
    // them, even when Run leaves early at its assert.
    SplitKeyFolder folder_;
    std::unique_ptr<RefPlugin> plugin_;
    std::unique_ptr<RefKeyboard> kb_;
    // Held by pointer so that a core keeps its address when the vector grows, which the engine's
    // pointers into the first one depend on.
    std::vector<std::unique_ptr<RefCore>> cores_;
    bool oddData_ = false;
    bool noPinyin_ = false, defaultHotKeys_ = true, pageFresh_ = false;
    uint32_t expect_ = 0;
    std::vector<std::string> pageBefore_;
    size_t commitsBefore_ = 0;
    // Counts down by one for each Enter that may open an address, and is not refilled within a
    // session.
    uint32_t addressBudget_ = 2;
    DWORD maxStepMs_ = 0;
};

// Plays the seeds one after another, each with a new SoakSession, and adds up their figures for
// the summary line. The crash filter and the watchdog are in place before the first seed, so they
// cover all of the sessions.
TEST(Soak, RandomSessionsKeepEveryInvariant)
{
    SetUnhandledExceptionFilter(OnCrash);
    static std::thread watchdog(Watchdog);
    // The watchdog's loop has no end, so the thread cannot be joined, and destroying a thread
    // object that is still joinable would end the program.
    watchdog.detach();

    DWORD slowest = 0;
    uint64_t steps = 0, busy = 0;
    const DWORD t0 = GetTickCount();
    for (uint32_t s = 0; s < g_run.seeds; ++s) {
        const uint32_t seed = g_run.firstSeed + s;
        g_seed = seed;
        SoakSession session(seed, g_run.steps);
        session.Run();
        steps += g_run.steps;
        busy += session.busySteps;
        if (session.maxStepMs() > slowest) slowest = session.maxStepMs();
        // Stops at the first seed that fails, whether by a violation or because the library did
        // not load, so that its report stays at the end of the output. The summary is still
        // printed.
        if (HasFailure()) break;
    }
    const soak::Watch& w = soak::Watch::Get();
    std::printf("soak: %u seeds from %u, %llu steps (%llu with input pending) in %lu ms; slowest step %lu ms; "
                "%llu commits, %llu displays, %llu pages, %llu learned, %llu choices checked\n",
                g_run.seeds, g_run.firstSeed, static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(busy),
                static_cast<unsigned long>(GetTickCount() - t0), static_cast<unsigned long>(slowest),
                static_cast<unsigned long long>(w.commits), static_cast<unsigned long long>(w.displays),
                static_cast<unsigned long long>(w.pages), static_cast<unsigned long long>(w.learned),
                static_cast<unsigned long long>(w.choices));
    // Every step is a handful of key events and core calls.
    EXPECT_LT(slowest, 5000u);
}

}  // namespace

// Google Test goes first and takes its own options out of argv, so the loop below meets only the
// rest. Arguments it does not know are passed over in silence.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The present value is the fallback, so an unset variable leaves the default of SoakRun in
    // place.
    g_run.firstSeed = EnvNumber("TRV_SOAK_SEED", g_run.firstSeed);
    g_run.seeds = EnvNumber("TRV_SOAK_SEEDS", g_run.seeds);
    g_run.steps = EnvNumber("TRV_SOAK_STEPS", g_run.steps);
    g_run.trace = EnvNumber("TRV_SOAK_TRACE", 0) != 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the number after the prefix, again in base 0. The callers test first, with rfind
        // at position 0, that the argument begins with that prefix, so the offset stays within the
        // string.
        auto value = [&a](const char* name) { return static_cast<uint32_t>(std::strtoul(a.c_str() + std::strlen(name), nullptr, 0)); };
        if (a.rfind("--seeds=", 0) == 0) g_run.seeds = value("--seeds=");
        else if (a.rfind("--steps=", 0) == 0) g_run.steps = value("--steps=");
        else if (a.rfind("--seed=", 0) == 0) g_run.firstSeed = value("--seed=");
        else if (a == "--trace") g_run.trace = true;
    }
    return RUN_ALL_TESTS();
}
