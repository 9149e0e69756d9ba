// Main-job steps of the candidate window: "window" shows the plug-in's
// candidate window (skins written into the session's folder, LoadUI, a core
// window routed to the window exports, SetPropertyUI after every key);
// "snapshot" saves a PNG of the painted window as read back from the window.
#include <memory>
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefSession.h"
#include "winpic/WindowPicture.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {

const char kSkinIni[] =
    "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=横排显示\r\nbTag=√\r\nFontSize=16\r\nHzFont=宋体\r\n"
    "EnFont=Times New Roman\r\nbEditShow=1\r\n";

// What the core shows: nothing for a cleared input, else the engine's
// display string (or the input itself before the engine sent one).
std::string Composition(Session& s)
{
    // An empty input wins over the display string, so text the engine left from an earlier input
    // is not shown. With input "ni" and no display string yet the result is "ni".
    const RefCore& core = s.Core();
    if (core.Input().empty())
        return std::string();
    return core.display.empty() ? core.Input() : core.display;
}

// Takes the same branches as Composition, so that the caret counts within the string it is passed
// with: the raw input's caret must not be paired with the display string.
uint32_t CompositionCaret(Session& s)
{
    const RefCore& core = s.Core();
    if (core.Input().empty())
        return 0;
    return core.display.empty() ? core.Caret() : core.displayCaret;
}

// Must stay at one heap address once StepWindow succeeds, because the session callbacks hold a
// plain pointer to it.
struct WindowShow {
    HMODULE hold = nullptr;  // keeps the plug-in loaded until the window is gone
    UiExports ui;
    std::unique_ptr<CoreWindow> window;
    HWND focus = nullptr;
    CoreDisplay display;
    // Visibility at the end of the last Update, kept so that hiding is reported once, on the
    // change.
    bool visible = false;

    // The order matters: the core window is routed to the plug-in's exports, so it goes before the
    // library reference is released. Null checks let a half-built object from a failed StepWindow
    // be destroyed too.
    ~WindowShow()
    {
        window.reset();
        if (focus)
            DestroyWindow(focus);
        if (hold)
            FreeLibrary(hold);
    }

    void Update(Session& s, const char* label)
    {
        const std::string comp = Composition(s);
        display.SetComp(comp, CompositionCaret(s));
        display.SetCandReady(1);
        // Has to follow the display setters and precede the queries below, which report what the
        // plug-in did with this record.
        ui.SetPropertyUI(display.get());
        const HWND h = window->hwnd();
        const bool now = IsWindowVisible(h) != 0;
        RECT rc{};
        GetWindowRect(h, &rc);
        if (now)
            s.Print("    window%s: shown at (%ld, %ld), %ld x %ld, painted %d times, foreground %s\n", label, rc.left, rc.top,
                    rc.right - rc.left, rc.bottom - rc.top, window->paintCount,
                    GetForegroundWindow() == h ? "the candidate window (wrong)" : "unchanged");
        else if (visible)
            s.Print("    window%s: hidden\n", label);
        visible = now;
    }
};

// Stays null until StepWindow has succeeded completely; StepSnapshot takes its window from here.
std::unique_ptr<WindowShow> g_show;

bool StepWindow(Session& s, const std::string&)
{
    // A repeated step succeeds without doing anything; going on would register both callbacks
    // twice and replace the object they point to.
    if (g_show)
        return true;
    auto show = std::make_unique<WindowShow>();
    const std::string dir = s.Install().Folder();
    // The skin files have to be in the folder before LoadUI is given it.
    skinfix::WriteStandardInstall(dir, kSkinIni);
    show->hold = LoadLibraryA(s.Plugin().Path().c_str());
    if (!show->ui.Load(s.Plugin().Module()))
        return false;
    const int loaded = show->ui.LoadUI(dir.c_str(), 0, nullptr);
    s.notes.push_back("LoadUI: " + std::to_string(loaded) + " (skin \"蓝色心情\" written into the session folder)");

    show->focus = CreatePlainWindow(200, 150, 500, 300);
    show->window = std::make_unique<CoreWindow>(show->ui);
    HWND h = show->window->Create(0, 0, 50, 30);
    if (!h)
        return false;
    // Index 0 is the start of the window's extra bytes. The cast to LONG loses nothing, since
    // window handles carry only 32 significant bits even in a 64-bit process.
    SetWindowLongA(h, 0, static_cast<LONG>(reinterpret_cast<LONG_PTR>(h)));
    show->display.SetWindows(h, show->focus);
    std::vector<uint32_t> order;
    // Without a list order the vector stays empty and is still handed over. The order is read once
    // here, not again on later keys.
    if (const CoreU32Seq* o = s.Core().ListOrder())
        for (size_t i = 0; i < o->size(); ++i)
            order.push_back((*o)[i]);
    show->display.SetRowOrder(order);
    show->display.SetPos(POINT{-1, -1});
    s.notes.push_back("candidate window created; SetPropertyUI follows every key (default position: the "
                      "application window's client point (15, 15))");
    // Moving the unique_ptr into g_show leaves the object where it is, so p stays valid.
    // Registration comes after the last failure return, so no callback can point to a discarded
    // object.
    WindowShow* p = show.get();
    s.afterKey.push_back([p](Session& session, const RefKeyEvent&) { p->Update(session, ", for the key below"); });
    // A step that changes the input without a key (a click on a candidate) updates the window too.
    s.afterStep.push_back([p](Session& session) {
        // An unchanged composition is skipped, which avoids a second report after a step whose
        // keys already ran Update. A move of the caret alone does not count as a change.
        if (Composition(session) == p->display.Comp())
            return;
        p->Update(session, " after this step");
    });
    g_show = std::move(show);
    return true;
}

bool StepSnapshot(Session& s, const std::string& arg)
{
    if (!g_show) {
        s.notes.push_back("no candidate window: run the step window:on first");
        return false;
    }
    HWND h = g_show->window->hwnd();
    if (!IsWindowVisible(h)) {
        s.notes.push_back("the candidate window is hidden: nothing to save");
        return false;
    }
    WindowPicture pic;
    if (!CaptureWindow(h, pic))
        return false;
    // A relative argument is resolved against the current folder, unlike the default name; the
    // full path below is only for the notes.
    const std::string file = arg.empty() ? ProgramFolder() + "candidate_window.png" : arg;
    if (!WritePng(file, pic))
        return false;
    char full[MAX_PATH] = {};
    GetFullPathNameA(file.c_str(), MAX_PATH, full, nullptr);
    s.notes.push_back("candidate window saved: " + std::string(full) + " (" + std::to_string(pic.w) + " x " +
                      std::to_string(pic.h) + ")");
    const std::string unix = UnixPathOf(full);
    if (!unix.empty())
        s.notes.push_back("  on the host: " + unix);
    return true;
}

SessionStepRegistrar kWindowSteps[] = {
    {"window", &StepWindow, "window:on        show the candidate window: LoadUI, a core window, SetPropertyUI after every key"},
    {"snapshot", &StepSnapshot, "snapshot:[file]  save a PNG of the painted candidate window (default: beside the program)"},
};

}  // namespace
