// Opening a web address in the user's browser: the shell's "open" verb, or
// Internet Explorer by its full path when the shell cannot open it. The
// window object's OpenUrl is this call; the engine and the search boxes use it
// without the application object.
#pragma once

void OpenUrl(const char* address);
