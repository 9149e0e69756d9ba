// The host's scripted mode: one run of the settings window through the real
// library, driven by a list of steps from the command line:
//
//   kestrune_host.exe --script FOLDER STEP...
//
// A step "@FILE" reads further steps from a UTF-8 file, one a line ("#" starts
// a comment). The other steps (arguments in the ANSI code page):
//
//   start:N          start page of the call (before the run; default -1)
//   page:N           select the tree item N (depth first, 0 = the root)
//   skin:NAME        select the skin NAME in the chooser
//   hotkey:ROW=KEYS  capture KEYS ("Ctrl+Shift+K", "RShift", "F5") on the grid row ROW
//   answer:BUTTON    the answer to the next message box: ok, cancel, yes, no
//   save             the save command of the frame
//   grid             print the grid: one line "grid ROW<TAB>NAME<TAB>VALUE" a row
//   png:FILE         a picture of the whole frame
//   close            close the window (a question is answered by the next answer, else "No")
//
// Every line of output is UTF-8; the last one tells the export's result. The
// exit code is 0 when every step was done and the call returned 0.
#pragma once
#include <string>
#include <vector>
#include "hostkit/HostKit.h"

// Both modes: the folder ended with a backslash, the sample "dat.txt" and
// its pictures written when it has none, the library beside the program loaded (false: it did not load).
bool PrepareHostRun(std::string& folder, KestruneLib& lib);
int RunHostScript(const std::vector<std::string>& args);
