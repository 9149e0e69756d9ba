// Opening a web address in the user's browser: the shell's "open" verb, or
// Internet Explorer by its full path when the shell cannot open it. The
// window object's OpenUrl is this call; the engine and the search boxes use it
// without the application object.
#pragma once
#include <windows.h>
#include <string>

void OpenUrl(const char* address);

// The started browser's show state as the system gives it (no show flag in
// its start-up record): what OpenUrl asks for.
constexpr int kShowAsStarted = -1;

// OpenUrl with the show state of the browser that the fallback starts (a SW_
// value or kShowAsStarted); the search box's Enter asks for SW_SHOW.
void OpenUrlShown(const char* address, int nShow);

// The fallback browser: the Windows directory's drive, then
// "\Program Files\Internet Explorer\iexplore.exe".
std::string BrowserPath();

// Starts a program by its full path; its command line is the quoted path, a
// blank and the arguments, as a started program expects to parse it.
BOOL StartProgram(const std::string& program, const std::string& arguments, int nShow);
