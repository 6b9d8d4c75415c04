// A RunProgram helper for the Windows tests that leaves a child of its own running: it
// starts itself again with "stay" (a child that sleeps for a minute, holding the same
// standard output), answers with that child's process number, and exits.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "stay") {
        Sleep(60000);
        return 0;
    }
    wchar_t program[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, program, sizeof program / sizeof *program);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" stay";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
        return 2;
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    std::printf("# %lu\n", static_cast<unsigned long>(child.dwProcessId));
    std::fputc(0377, stdout);
    std::fflush(stdout);
    return 0;
}
