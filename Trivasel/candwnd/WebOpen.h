// Opening a web address: the shell's "open" verb, or the browser started by
// its full path when the shell cannot open the address.
#pragma once
#include <windows.h>
#include <string>

// The started browser's show state as the system gives it (no show flag in
// its start-up record).
constexpr int kShowAsStarted = -1;

// Opens the address; the fallback browser starts with nShow (a SW_ value or
// kShowAsStarted).
void OpenWebAddress(const char* address, int nShow);

// The fallback browser: the Windows directory's drive, then
// "\Program Files\Internet Explorer\iexplore.exe".
std::string BrowserPath();

// Starts a program by its full path; its command line is the quoted path, a
// blank and the arguments, as a started program expects to parse it.
BOOL StartProgram(const std::string& program, const std::string& arguments, int nShow);
