#include "WindowSession.h"
#include "refcore/OwnWindows.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {
RefCoreSetup CoreSetup()
{
    RefCoreSetup s;
    s.listCount = 3;
    s.pyList = NO_PINYIN_LIST;
    s.pageSize = 5;
    s.maxRows = 3;
    s.codeMode = 0;
    return s;
}
}  // namespace

WindowSession::WindowSession(const std::string& tag, const std::string& dir)
{
    if (!plugin.Loaded() || !ui.Load(plugin.Module())) return;
    core = std::make_unique<RefCore>(CoreSetup());
    core->fillOnQuery = false;
    core->SetListCandidates(0, {"你", "尼", "泥"});
    core->SetListCandidates(1, {"拟"});
    core->SetListCandidates(2, {"逆", "匿"});
    core->Init(plugin);
    if (dir.empty()) {
        installDir = skinfix::MakeInstallDir(tag);
        skinfix::WriteStandardInstall(installDir, "[GloBal]\r\nSkinName=蓝色心情\r\nbEditShow=1\r\n");
        ownDir_ = true;
    } else {
        installDir = dir;
    }
    // Hidden: tests running beside this one watch the foreground window.
    focus_ = CreatePlainWindow(200, 150, 400, 300, WS_POPUP, WS_EX_NOACTIVATE);
    window = std::make_unique<CoreWindow>(ui);
    if (!window->Create(0, 0, 50, 30)) return;
    disp.SetWindows(window->hwnd(), focus_);
    disp.SetRowOrder({0, 1, 2});
    disp.SetPos(POINT{40, 50});
    ok_ = true;
}

WindowSession::~WindowSession()
{
    window.reset();
    if (focus_) DestroyWindow(focus_);
    if (ownDir_) skinfix::RemoveTree(installDir);
}

void WindowSession::Type(const std::string& input)
{
    core->SetInput(input);
    plugin.ResetKBInfo(0);
    disp.SetComp(input);
    disp.SetCandReady(1);
    disp.SetHide(0);
    ui.SetPropertyUI(disp.get());
}

bool WindowSession::Paint(WindowPicture& pic)
{
    ui.OnPaintUI(hwnd());
    return CaptureWindow(hwnd(), pic);
}

RECT WindowSession::WindowRect() const
{
    RECT rc{};
    GetWindowRect(window->hwnd(), &rc);
    return rc;
}
