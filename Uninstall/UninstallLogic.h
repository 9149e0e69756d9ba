#pragma once
#include <windows.h>
#include <string>

// The parts of the uninstaller that need no system state, kept apart so they can be
// checked with tables.

extern const char kTool32[];      // "Daskerin32.exe"
extern const char kTool64[];      // "Daskerin64.exe"
extern const char kTargetName[];  // "Uninst.exe"
extern const char kSwitches[];    // appended to the tool's path
extern const char kNotFoundText[];
extern const char kCaption[];

// The folder of a full path, trailing backslash included, found by walking the text one
// character at a time in the given multibyte code page so that a trail byte equal to '\\'
// is not taken for a separator. Empty when the path holds no backslash.
std::string ProgramFolder(const char* path, UINT codePage);

// Reads a module's path as GetModuleFileNameA does: at most size bytes, unterminated when
// the path fills them; returns the number of bytes written.
typedef DWORD (*ModulePathReader)(char* buffer, DWORD size, void* context);

// The folder of the program's own path, read with at most MAX_PATH bytes into a buffer one
// byte longer and terminated at the length the reader returned.
std::string OwnProgramFolder(ModulePathReader read, void* context, UINT codePage);

// Which registration tool fits: the 64-bit one only when IsWow64Process exists, the call
// succeeds and it reports TRUE.
const char* ToolFileName(bool functionPresent, BOOL callResult, BOOL isWow64);

// The command line given to the copied tool: its full path followed by the switches.
std::string ToolCommandLine(const std::string& targetPath);
