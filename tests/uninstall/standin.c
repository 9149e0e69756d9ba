/* Stands in for the registration tool: records which program file it was built as, the
   command line it received and where it runs from, into the temporary folder it inherits. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    char temp[MAX_PATH], self[MAX_PATH], part[2 * MAX_PATH], done[2 * MAX_PATH];
    static char text[4096];
    DWORD written = 0;
    HANDLE f;
    if (!GetTempPathA(MAX_PATH, temp) || !GetModuleFileNameA(NULL, self, MAX_PATH))
        return 2;
    snprintf(text, sizeof(text), "%s\n%s\n%s\n", STANDIN_TAG, GetCommandLineA(), self);
    snprintf(part, sizeof(part), "%sran-%s.part", temp, STANDIN_TAG);
    snprintf(done, sizeof(done), "%sran-%s.txt", temp, STANDIN_TAG);
    f = CreateFileA(part, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 3;
    WriteFile(f, text, (DWORD)strlen(text), &written, NULL);
    CloseHandle(f);
    /* Renamed only when complete, so a reader never sees half a record. */
    return MoveFileExA(part, done, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
