/*
 * Runs named steps against the plug-in host and prints what the plug-in sent to the core. Load
 * puts up the host, takes pointers to its parts and runs a first reset step, so it must succeed
 * before steps that use the core. Run looks a step up in the shared registry and calls its
 * handler. Reports rest on one shared position in the core's call log: ReportCalls prints the
 * calls logged since then and moves it on. Calls made during a reported key event therefore appear
 * under that key, and the rest under the step.
 */
#include "refcore/RefSession.h"
#include <cstdarg>
#include <cstring>
#include "refcore/GbkUtf8.h"

std::vector<SessionStep>& SessionSteps()
{
    // A static inside the function is built on the first call, so registrars in other source files
    // can add steps before main, in whatever order those files are initialised.
    static std::vector<SessionStep> steps;
    return steps;
}

namespace {
std::string Hex(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

std::string KeyLabel(const RefKeyEvent& e)
{
    static const struct { UINT vk; const char* name; } kNames[] = {
        {VK_SPACE, "Space"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_BACK, "Backspace"},
        {VK_TAB, "Tab"}, {VK_LEFT, "Left"}, {VK_RIGHT, "Right"}, {VK_UP, "Up"}, {VK_DOWN, "Down"},
        {VK_HOME, "Home"}, {VK_END, "End"}, {VK_PRIOR, "PageUp"}, {VK_NEXT, "PageDown"},
        {VK_DELETE, "Delete"}, {VK_SHIFT, "Shift"}, {VK_CONTROL, "Ctrl"},
    };
    std::string s;
    for (const auto& n : kNames)
        if (n.vk == e.vk)
            s = n.name;
    if (s.empty()) {
        char c = RefKeyboard::CharOf(e.vk, false);
        // A key without a printable character is shown by its number: VK_F1, which is 112, becomes
        // "vk112".
        s = c > 32 ? std::string(1, c) : "vk" + std::to_string(e.vk);
    }
    return s + (e.release ? " up" : "");
}
}

void Session::Print(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(out_, fmt, ap);
    va_end(ap);
    // Flushed on every call, so the lines already printed are out even if a later call into the
    // plug-in ends the process.
    std::fflush(out_);
}

void Session::PrintGbk(const std::string& prefix, const std::string& gbk)
{
    Print("%s%s\n", prefix.c_str(), GbkToUtf8(gbk).c_str());
}

std::string Session::WithCaret(const std::string& text, uint32_t caret)
{
    // The caret counts bytes. For "abcd", caret 2 gives "ab|cd", while caret 5 lies past the end
    // and gives "abcd |(caret 5)"; the test also keeps substr from throwing.
    if (caret > text.size())
        return text + " |(caret " + std::to_string(caret) + ")";
    return text.substr(0, caret) + "|" + text.substr(caret);
}

bool Session::Load(const RefCoreSetup& setupIn)
{
    RefHostOptions options;
    options.tag = "session";
    options.core = setupIn;   // an empty INI path becomes the folder's "list.ini"
    host_ = std::make_unique<RefHost>(options);
    // Set before the load test because the next line prints the path even on failure. The core and
    // keyboard pointers stay null in that case, and Run and ReportCalls test for it.
    plugin_ = &host_->plugin;
    Print("plug-in: %s (%s)\n", plugin_->Path().c_str(), plugin_->Loaded() ? "loaded" : "NOT LOADED");
    if (!plugin_->Loaded())
        return false;
    install_ = &host_->Install();
    core_ = &host_->core;
    keyboard_ = &host_->kb;
    PrintConfig();
    PrintHotKeys();
    // The reset step's answer becomes Load's answer, so an unregistered or failing "reset" makes
    // Load false too.
    return Run("reset:1");
}

void Session::PrintConfig()
{
    J_KbConfig c = core_->Config();
    Print("configuration taken (J_KbConfig, %u bytes; J_CallFuc, %u bytes):\n",
          static_cast<unsigned>(sizeof c), static_cast<unsigned>(sizeof(J_CallFucSlots)));
    Print("  word libraries %u, pinyin library at %s, page size %u, rows shown %u, code mode %u\n",
          c.nListCount, c.nPyList == NO_PINYIN_LIST ? "none" : std::to_string(c.nPyList).c_str(),
          c.nPageSize, *c.pMaxRows, *c.pCodeMode);
    std::string order;
    for (size_t i = 0; i < c.pListOrder->size(); ++i)
        order += (i ? " " : "") + std::to_string((*c.pListOrder)[i]);
    Print("  current list %u, display order [%s], hotkey reset %u\n", *c.pCurList, order.c_str(), c.bResetHotKeys);
    PrintGbk("  INI file ", c.pszIniPath ? c.pszIniPath : "(none)");
    Print("  open %u, conversion %s, options %s\n", core_->open, Hex(core_->conversion).c_str(),
          Hex(core_->options).c_str());
    for (uint32_t i = 0; i < c.nListCount; ++i) {
        int k = core_->NormalIndex(i);
        // Lists beyond the end of listSource alternate between the two kinds: with listSource
        // empty, normal indexes 0, 1, 2 give 1, 2, 1, that is code, phrase, code. A negative index
        // gives 0.
        int source = k < 0 ? 0 : (k < static_cast<int>(core_->listSource.size()) ? core_->listSource[k] : (k % 2) + 1);
        Print("  list %u: %s\n", i, i == c.nPyList ? "pinyin library" :
              source == 1 ? "code library (texts carry their code letters)" :
              source == 2 ? "phrase library" : "empty library");
    }
}

void Session::PrintHotKeys()
{
    auto section = ReadHotKeySection(core_->iniPath);
    Print("hotkeys loaded (\"HOTKEY\" section read back, %u keys):\n", static_cast<unsigned>(section.size()));
    std::string line;
    for (size_t i = 0; i < section.size(); ++i) {
        std::string item = section[i].first + "=" + (section[i].second.empty() ? "\"\"" : "\"" + section[i].second + "\"");
        // Wraps between items, so a key and its value stay on one line. The length counts bytes,
        // without the indent or the two blanks between items.
        if (line.size() + item.size() > 96) {
            PrintGbk("  ", line);
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + item;
    }
    if (!line.empty())
        PrintGbk("  ", line);
}

bool Session::Run(const std::string& step)
{
    // Cut at the first colon, so the argument may hold more of them: "png:C:\a.png" gives the name
    // "png" and the argument "C:\a.png". Without a colon the whole step is the name.
    size_t colon = step.find(':');
    std::string name = step.substr(0, colon);
    std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    ++stepNo_;
    PrintGbk("[" + std::to_string(stepNo_) + "] ", step);
    for (const SessionStep& s : SessionSteps()) {
        if (s.name != name)
            continue;
        // The report starts at the log's present end, which leaves out calls logged between steps.
        mark_ = core_ ? core_->log.size() : 0;
        notes.clear();
        // Key events are reported while the handler runs. The callback is taken off again before
        // the afterStep hooks, so keys sent by a hook get no line of their own.
        if (keyboard_)
            keyboard_->onEvent = [this](const RefKeyEvent& e) { OnKey(e); };
        bool ok = s.fn(*this, arg);
        if (keyboard_)
            keyboard_->onEvent = nullptr;
        // The hooks run before the notes and calls are printed, so what they add to either still
        // lands in this step's report.
        for (auto& f : afterStep)
            f(*this);
        for (const std::string& n : notes)
            PrintGbk("    ", n);
        ReportCalls("    ");
        if (core_)
            PrintGbk("    core input: ", "\"" + WithCaret(core_->Input(), core_->Caret()) + "\"");
        if (!ok)
            Print("    step failed\n");
        // The first step registered under the name is the one that runs; a later one with the same
        // name is not reached.
        return ok;
    }
    Print("    unknown step \"%s\"; steps:\n", name.c_str());
    for (const SessionStep& s : SessionSteps())
        Print("      %s\n", s.help.c_str());
    return false;
}

void Session::OnKey(const RefKeyEvent& e)
{
    // Releases count only for Shift and Ctrl, and those never act on their press.
    bool modifier = e.vk == VK_SHIFT || e.vk == VK_CONTROL;
    // Drops an event that was not taken, lies on the edge that does not count and caused no call.
    // The untaken release of a letter prints nothing, but its untaken press does. If the log has
    // grown, the event is shown whatever its edge.
    if (!e.taken && (e.release ? !modifier : modifier) && core_->log.size() == mark_)
        return;
    for (auto& f : afterKey)
        f(*this, e);
    Print("    key %s: %s\n", KeyLabel(e).c_str(), e.taken ? "taken" : "not taken");
    ReportCalls("      ");
}

void Session::ReportCalls(const char* indent)
{
    if (!core_)
        return;
    RefCore& core = *core_;
    size_t logStart = mark_;
    // Moved on before anything is printed, so that a call reported under a key is not repeated
    // under the step.
    mark_ = core.log.size();
    const std::string in = indent;

    std::vector<std::string> page;
    bool pageDone = false;
    std::vector<uint32_t> cleared;
    std::string display;
    uint32_t caret = 0;
    bool hasDisplay = false;
    std::vector<std::string> commits, other;
    std::string queries, lastQuery;
    for (size_t i = logStart; i < core.log.size(); ++i) {
        const CoreCall& c = core.log[i];
        if (c.slot == CoreSlot::SetInfo) {
            if (c.IsSet(KBI_CAND, KBI_CAND_ADD)) {
                // An ADD after a DONE begins a new page. The calls ADD a, ADD b, DONE, ADD c, DONE
                // leave a page holding just c.
                if (pageDone) {
                    page.clear();
                    pageDone = false;
                }
                page.push_back(c.text);
            } else if (c.IsSet(KBI_CAND, KBI_CAND_DONE)) {
                // A second DONE with no ADD in between means an empty page, so the previous
                // candidates must go.
                if (pageDone)
                    page.clear();
                pageDone = true;
            } else if (c.IsSet(KBI_CAND, KBI_CAND_CLEAR)) {
                cleared.push_back(c.value);
            } else if (c.IsSet(KBI_COMP, KBI_COMP_DISPLAY)) {
                // Each new display replaces the one before, so the report shows the last state,
                // whereas commits are collected one by one.
                display = c.text;
                caret = c.size;
                hasDisplay = true;
            } else if (c.IsSet(KBI_RESULT, KBI_RESULT_COMMIT)) {
                commits.push_back(c.text);
            } else if (c.IsSet(KBI_CTX, KBI_CTX_TOGGLECONVERSION)) {
                other.push_back("conversion word flipped by " + Hex(c.value) + ", now " + Hex(c.after));
            } else if (c.IsSet(KBI_CTX, KBI_CTX_TOGGLEOPTIONS)) {
                other.push_back("option word flipped by " + Hex(c.value) + ", now " + Hex(c.after));
            } else if (c.IsSet(KBI_COMP, KBI_COMP_START)) {
                other.push_back("composition started");
            }
        } else if (c.slot == CoreSlot::QueryList) {
            // Runs of the same text and mode are shown once with their lists.
            std::string q = "\"" + c.text + "\"" + (c.mode == QUERY_MODE_ALL ? "(rest)" : "");
            // Text "ni" asked of lists 0 and 1, then "n" of list 0, reads: "ni" in 0 1, "n" in 0.
            if (q == lastQuery) {
                queries += " " + std::to_string(c.id);
            } else {
                queries += (queries.empty() ? "" : ", ") + q + " in " + std::to_string(c.id);
                lastQuery = q;
            }
        } else if (c.slot == CoreSlot::LearnPhrase) {
            other.push_back("learned: code \"" + c.text + "\", text and tones \"" + c.text2 + "\", list " +
                            std::to_string(c.id));
        } else if (c.slot == CoreSlot::SoftKbInfo && c.id == SOFTKB_SET) {
            other.push_back("soft keyboard layout set to " + std::to_string(c.value));
        }
    }

    // Output is grouped by kind, not by time: cleared lists, queries, page, display, commits, then
    // the remaining calls in their order of arrival.
    if (!cleared.empty()) {
        std::string ids;
        for (uint32_t id : cleared)
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
        Print("%slists cleared (list ids): %s\n", indent, ids.c_str());
    }
    if (!queries.empty())
        PrintGbk(in + "queried: ", queries);
    // A page whose closing DONE has not come by the end of this stretch of the log is not printed.
    if (pageDone) {
        std::string p;
        for (size_t i = 0; i < page.size(); ++i)
            p += (i ? "  " : "") + std::to_string(i + 1) + "." + page[i];
        PrintGbk(in + "page: ", page.empty() ? std::string("(empty)") : p);
    }
    if (hasDisplay)
        PrintGbk(in + "display: ", "\"" + WithCaret(display, caret) + "\" (caret " + std::to_string(caret) + ")");
    for (const std::string& c : commits)
        PrintGbk(in + "commit: ", c.empty() ? std::string("(empty: composition ended)") : "\"" + c + "\"");
    for (const std::string& o : other)
        PrintGbk(in, o);
}
