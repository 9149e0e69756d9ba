/*
 * Exposes one owned host's parts as public members and reads the window's picture and rectangle
 * through its handle.
 */
#include "WindowSession.h"
#include "fixtures/skins/SkinFixtures.h"

// host_ is declared first, so it exists before the references bind to its members.
WindowSession::WindowSession(const std::string& tag, const std::string& dir)
    : host_(skinfix::WindowHostOptions(tag, "[GloBal]\r\nSkinName=蓝色心情\r\nbEditShow=1\r\n")),
      plugin(host_.plugin),
      ui(host_.ui),
      core(&host_.core),
      installDir(dir.empty() ? host_.Folder() : dir)
{
}

bool WindowSession::Paint(WindowPicture& pic)
{
    ui.OnPaintUI(hwnd());
    return CaptureWindow(hwnd(), pic);
}

RECT WindowSession::WindowRect() const
{
    RECT rc{};
    GetWindowRect(hwnd(), &rc);
    return rc;
}
