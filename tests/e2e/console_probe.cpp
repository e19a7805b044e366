// A console of known colours and code pages for the end-to-end tests: sets
// them, runs the game in the same console, waits for it to end, and writes
// what it finds afterwards.
//
//   console_probe REPORT INPUT_CP OUTPUT_CP ATTRIBUTE GAME.EXE
//
// The report is one line, "exit=E input_cp=I output_cp=O attribute=A
// column=C", the exit code of the game and the console's state once it has
// ended: its code pages, its colour and the cursor's column (numbers in
// decimal). The probe itself outlives a Ctrl-C meant for the game: its handler
// takes the event, so it can still look at the console afterwards. (A handler
// rather than ignoring Ctrl-C outright: that would be inherited by the game.)

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

BOOL WINAPI keep_running(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

int fail(const char* what) {
    std::fprintf(stderr, "console_probe: %s failed (%lu)\n", what,
                 static_cast<unsigned long>(GetLastError()));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: console_probe REPORT INPUT_CP OUTPUT_CP ATTRIBUTE GAME\n");
        return 2;
    }
    const char* report = argv[1];
    const UINT input_cp = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
    const UINT output_cp = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
    const WORD attribute = static_cast<WORD>(std::strtoul(argv[4], nullptr, 0));
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);

    if (!SetConsoleCP(input_cp)) return fail("SetConsoleCP");
    if (!SetConsoleOutputCP(output_cp)) return fail("SetConsoleOutputCP");
    if (!SetConsoleTextAttribute(out, attribute)) return fail("SetConsoleTextAttribute");
    if (!SetConsoleCtrlHandler(keep_running, TRUE)) return fail("SetConsoleCtrlHandler");

    std::string command = "\"";
    command += argv[5];
    command += "\"";
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    ZeroMemory(&pi, sizeof pi);
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi))
        return fail("CreateProcess");
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    CONSOLE_SCREEN_BUFFER_INFO info;
    long now_attribute = -1;
    long column = -1;
    if (GetConsoleScreenBufferInfo(out, &info)) {
        now_attribute = info.wAttributes;
        column = info.dwCursorPosition.X;
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "exit=%lu input_cp=%u output_cp=%u attribute=%ld column=%ld\n",
                  static_cast<unsigned long>(code), GetConsoleCP(), GetConsoleOutputCP(),
                  now_attribute, column);
    std::FILE* f = std::fopen(report, "w");
    if (!f) return fail("fopen");
    std::fputs(line, f);
    std::fclose(f);
    return 0;
}
