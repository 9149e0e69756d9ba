// Per-key time of zemqkb_ProcessKey + zemqkb_ImeToAsciiEx over a long typed
// session through the real Trivasel.dll, with nine word libraries whose every
// query fills whole pages. Each key event's time is split into the time spent
// inside the core's callbacks (the reference core) and the engine's own share.
//
//   bench_keys.exe [rounds] [--fixture] [--build-answers]
//       (default 40 rounds of the session text; real dictionaries unless
//       --fixture; --build-answers: the core builds every pinyin answer anew
//       instead of handing out the one kept for the same text)
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "BenchCommon.h"
#include "KeyRound.h"
#include "refcore/RefCore.h"
#include "refcore/RefInstall.h"

namespace {

using bench::LibraryTexts;
using bench::Now;
using bench::Stats;
using bench::Summarise;

int64_t g_keyTotal = 0;      // ticks of ProcessKey + ImeToAsciiEx during the current key event
uint64_t g_keyStateReads = 0;
PFN_zemqkb_ProcessKey g_processKey = nullptr;
PFN_zemqkb_ImeToAsciiEx g_imeToAscii = nullptr;
BOOL(WINAPI* g_getKeyboardState)(PBYTE) = nullptr;

// The library's GetKeyboardState, counted.
BOOL WINAPI CountedGetKeyboardState(PBYTE state)
{
    ++g_keyStateReads;
    return g_getKeyboardState(state);
}

uint32_t TimedProcessKey(uint32_t vk, uint64_t data, const uint8_t* ks)
{
    const int64_t t0 = Now();
    const uint32_t r = g_processKey(vk, data, ks);
    g_keyTotal += Now() - t0;
    return r;
}

void TimedImeToAscii(uint32_t keyWord, uint32_t scan, const uint8_t* ks)
{
    const int64_t t0 = Now();
    g_imeToAscii(keyWord, scan, ks);
    g_keyTotal += Now() - t0;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 40;
    bool fixture = false, buildAnswers = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fixture") == 0)
            fixture = true;
        else if (std::strcmp(argv[i], "--build-answers") == 0)
            buildAnswers = true;
        else
            rounds = std::max(1, atoi(argv[i]));
    }

    RefInstallDir install("bench", false);
    install.WriteSplitKeyFiles();

    RefPlugin plugin;
    if (!plugin.Loaded()) {
        std::printf("Trivasel.dll not found\n");
        return 1;
    }
    const bench::Libraries words = bench::LoadLibraries(fixture);
    std::printf("%s\n", words.description.c_str());
    RefCoreSetup setup = bench::NineLibraries(0, install.IniPath());
    // The real dictionaries answer as they are: pinyin, codes, phrases, codes, ...
    setup.wordLib = words.real;
    RefCore core(setup);
    core.logGetInfo = false;
    core.keepPinyinAnswers = !buildAnswers;

    // With the fixture every non-pinyin library answers every query with a
    // full list, and the pinyin library's answer is topped up to whole pages.
    std::vector<std::vector<std::string>> libs;
    for (size_t k = 0; k < core.NormalCount(); ++k) libs.push_back(LibraryTexts(static_cast<int>(k), true));
    if (!words.real) core.onQuery = [&core, &libs](const char*, uint32_t listIndex, uint32_t) {
        const int k = core.NormalIndex(listIndex);
        if (k >= 0) {
            core.SetListCandidates(static_cast<size_t>(k), libs[static_cast<size_t>(k)]);
            return;
        }
        RefPyAnswer a;
        a.text = core.PyElement(PYDATA_TEXT);
        a.code = core.PyElement(PYDATA_CODE);
        a.pinyin = core.PyElement(PYDATA_PINYIN);
        a.tones = core.PyElement(PYDATA_TONES);
        if (a.text.empty() || a.text.back().empty()) return;
        // Extra candidates share the pinyin of the first one; group 0 is walked last.
        const std::string code = a.code.back()[0], pinyin = a.pinyin.back()[0], tones = a.tones.back()[0];
        std::vector<std::string> texts = libs[0], codes(texts.size(), code), pys(texts.size(), pinyin),
                                 tns(texts.size(), tones);
        for (std::string& t : texts) t = t.substr(0, 4);
        a.text.insert(a.text.begin(), texts);
        a.code.insert(a.code.begin(), codes);
        a.pinyin.insert(a.pinyin.begin(), pys);
        a.tones.insert(a.tones.begin(), tns);
        core.SetPyCandidates(a);
    };

    core.Init(plugin);
    if (!bench::PatchImport(plugin.Module(), "user32.dll", "GetKeyboardState",
                            reinterpret_cast<void*>(&CountedGetKeyboardState),
                            reinterpret_cast<void**>(&g_getKeyboardState)))
        std::printf("(GetKeyboardState is not imported by name: key-state reads not counted)\n");

    g_processKey = plugin.ProcessKey;
    g_imeToAscii = plugin.ImeToAsciiEx;
    plugin.ProcessKey = &TimedProcessKey;
    plugin.ImeToAsciiEx = &TimedImeToAscii;

    RefKeyboard kb(plugin);
    std::vector<int64_t> total, callbacks, engine, pressTotal, pressCallbacks, pressEngine;
    std::vector<int64_t> releaseTotal, releaseCallbacks, releaseEngine;
    // The time inside the callbacks is the reference core's own account of it.
    uint64_t ticksBefore = core.CallbackTicks();
    // The pinyin library's lookups, per query: events whose answers were all
    // kept from an earlier query of the same text, and events that built one.
    std::vector<int64_t> pyKept, pyBuilt;
    uint64_t pyTicksBefore = 0, pyQueriesBefore = 0, pyBuildsBefore = 0;
    kb.onEvent = [&](const RefKeyEvent& ev) {
        if (const uint64_t q = core.pinyinQueries - pyQueriesBefore) {
            const int64_t perQuery = int64_t((core.pinyinQueryTicks - pyTicksBefore) / q);
            (core.pinyinBuilds != pyBuildsBefore ? pyBuilt : pyKept).push_back(perQuery);
        }
        pyTicksBefore = core.pinyinQueryTicks;
        pyQueriesBefore = core.pinyinQueries;
        pyBuildsBefore = core.pinyinBuilds;
        const int64_t inCallbacks = int64_t(core.CallbackTicks() - ticksBefore);
        total.push_back(g_keyTotal);
        callbacks.push_back(inCallbacks);
        engine.push_back(g_keyTotal - inCallbacks);
        (ev.release ? releaseTotal : pressTotal).push_back(g_keyTotal);
        (ev.release ? releaseCallbacks : pressCallbacks).push_back(inCallbacks);
        (ev.release ? releaseEngine : pressEngine).push_back(g_keyTotal - inCallbacks);
        g_keyTotal = 0;
        core.ClearLog();
        ticksBefore = core.CallbackTicks();
    };

    auto round = [&kb]() { bench::TypeKeyRound(kb); };
    round();  // warm-up
    core.ClearResults();
    for (auto* v : {&total, &callbacks, &engine, &pressTotal, &pressCallbacks, &pressEngine, &releaseTotal,
                    &releaseCallbacks, &releaseEngine})
        v->clear();
    const uint64_t callsBefore = core.callbackCalls;
    g_keyStateReads = 0;
    for (int r = 0; r < rounds; ++r) {
        round();
        core.ClearResults();   // the core's result lists would otherwise grow for ever
        kb.events.clear();     // and so would the keyboard's record of its events
    }
    const uint64_t calls = core.callbackCalls - callsBefore;

    std::printf("key events: %zu (%zu presses, %d rounds), callbacks: %llu (%.1f per event), "
                "key-state reads: %llu (%.3f per press)\n",
                total.size(), pressTotal.size(), rounds, static_cast<unsigned long long>(calls),
                static_cast<double>(calls) / static_cast<double>(total.size()),
                static_cast<unsigned long long>(g_keyStateReads),
                static_cast<double>(g_keyStateReads) / static_cast<double>(pressTotal.size()));
    auto table = [](const char* title, const std::vector<int64_t>& tv, const std::vector<int64_t>& cv,
                    const std::vector<int64_t>& ev) {
        const Stats t = Summarise(tv), c = Summarise(cv), e = Summarise(ev);
        std::printf("%-28s %10s %10s %10s\n", title, "median", "p99", "mean");
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "ProcessKey + ImeToAsciiEx", t.median, t.p99, t.mean);
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "  inside core callbacks", c.median, c.p99, c.mean);
        std::printf("%-28s %10.2f %10.2f %10.2f\n", "  engine's own share", e.median, e.p99, e.mean);
    };
    table("every key event (us)", total, callbacks, engine);
    table("key presses (us)", pressTotal, pressCallbacks, pressEngine);
    table("key releases (us)", releaseTotal, releaseCallbacks, releaseEngine);
    const Stats pe = Summarise(pressEngine), pc = Summarise(pressCallbacks);
    std::printf("engine's own share / time inside the callbacks, key presses: %.2f (median), %.2f (p99)\n",
                pc.median > 0 ? pe.median / pc.median : 0.0, pc.p99 > 0 ? pe.p99 / pc.p99 : 0.0);
    const Stats kept = Summarise(pyKept), built = Summarise(pyBuilt);
    std::printf("the core's pinyin lookup per query (us): kept answer %.2f (median), %.2f (p99), %zu events; "
                "built answer %.2f (median), %.2f (p99), %zu events; engine per press %.2f (median)\n",
                kept.median, kept.p99, pyKept.size(), built.median, built.p99, pyBuilt.size(), pe.median);
    std::printf("keys: engine %.1f us vs callbacks %.1f us (median), engine %.1f us vs callbacks %.1f us (p99)\n",
                pe.median, pc.median, pe.p99, pc.p99);
    return 0;
}
