/* Stands in for the registration tool: records which program file it was built as, the
   command line it received, where it runs from and how it was asked to show itself, into
   the temporary folder it inherits. Built with STANDIN_WAIT it then waits for the event
   that TRV_STANDIN_GO names and records that it was let go. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static int WriteRecord(const char* temp, const char* suffix, const char* text)
{
    char part[2 * MAX_PATH], done[2 * MAX_PATH];
    DWORD written = 0;
    HANDLE f;
    snprintf(part, sizeof(part), "%sran-%s.part", temp, STANDIN_TAG);
    snprintf(done, sizeof(done), "%sran-%s.%s", temp, STANDIN_TAG, suffix);
    f = CreateFileA(part, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 3;
    WriteFile(f, text, (DWORD)strlen(text), &written, NULL);
    CloseHandle(f);
    /* Renamed only when complete, so a reader never sees half a record. */
    return MoveFileExA(part, done, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    char temp[MAX_PATH], self[MAX_PATH];
    static char text[4096];
    STARTUPINFOA si;
    int rc;
    if (!GetTempPathA(MAX_PATH, temp) || !GetModuleFileNameA(NULL, self, MAX_PATH))
        return 2;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    GetStartupInfoA(&si);
    snprintf(text, sizeof(text), "%s\n%s\n%s\nflags=%lu show=%u\n", STANDIN_TAG, GetCommandLineA(), self,
             (unsigned long)(si.dwFlags & STARTF_USESHOWWINDOW), (unsigned)si.wShowWindow);
    rc = WriteRecord(temp, "txt", text);
#ifdef STANDIN_WAIT
    {
        char name[256] = {0};
        HANDLE go;
        if (!GetEnvironmentVariableA("TRV_STANDIN_GO", name, sizeof(name)))
            return 5;
        go = OpenEventA(SYNCHRONIZE, FALSE, name);
        if (!go || WaitForSingleObject(go, 60000) != WAIT_OBJECT_0)
            return 6;
        CloseHandle(go);
        rc = WriteRecord(temp, "released", "released\n");
    }
#endif
    return rc;
}
