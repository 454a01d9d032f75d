// zemra-inject-shots.exe OUTDIR: pictures of the Windows windows, as BMP
// files, for the README (scripts/windows-shots.sh makes PNG files of them):
//   windows-main.bmp     the main window after three games were added
//   windows-addgame.bmp  the Add Game dialog after choosing a known game
//   windows-picker.bmp   the shell's folder browser on an AGI game folder
// The main window's dialogs are answered here the way a user would answer
// them; the folder browser is the real one, closed once it is pictured.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "addgame/addgame.h"
#include "files/folders.h"
#include "files/outputfile.h"
#include "mainwindow/formmain.h"
#include "win32front/browsertree.h"
#include "win32front/widetext.h"
#include "win32front/win32platform.h"
#include "win32front/win32window.h"

namespace fs = std::filesystem;

namespace {

// Lets the windows paint what they were told.
void Settle(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG message;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) zemra::Win32Window::Dispatch(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The window as it shows on the screen, frame and all, in a 24-bit BMP file.
bool SaveWindow(HWND hwnd, const fs::path& file) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as the file holds it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // What the screen shows there: the window is on top when pictured.
    SetForegroundWindow(hwnd);
    bool printed = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    GdiFlush();
    std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    std::size_t size = stride * static_cast<std::size_t>(height);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = static_cast<DWORD>(header.bfOffBits + size);
    std::vector<std::uint8_t> bytes(header.bfOffBits + size);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &info.bmiHeader, sizeof info.bmiHeader);
    std::memcpy(bytes.data() + header.bfOffBits, bits, size);
    const std::string problem = zemra::WriteFileReplacing(zemra::Narrow(file.wstring()), bytes);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    bool ok = printed && problem.empty();
    std::printf("%s%s\n", zemra::Narrow(file.wstring()).c_str(), ok ? "" : " (failed)");
    return ok;
}

class ShotsPlatform : public zemra::Win32Platform {
public:
    std::deque<std::string> folders;
    std::deque<int> knownGames;
    fs::path pickerShot;  // when set, the next browse is the real one, pictured
    bool saved = true;

    void ShowMessage(const std::string& text) override { Unexpected(text); }
    void ShowMessageTitled(const std::string& text, const std::string&) override { Unexpected(text); }
    void ShowDetailedMessage(const std::string& text, const std::string&) override { Unexpected(text); }
    void ShowError(const std::string& text, const std::string&) override { Unexpected(text); }

    zemra::BrowseResult BrowseForFolder(const zemra::BrowseRequest& request) override {
        if (!pickerShot.empty()) {
            DWORD thread = GetCurrentThreadId();
            fs::path file = pickerShot;
            pickerShot.clear();
            std::thread picture([this, thread, file] {
                for (int tries = 0; tries < 500; ++tries) {
                    HWND found = nullptr;
                    EnumThreadWindows(
                        thread,
                        [](HWND hwnd, LPARAM data) -> BOOL {
                            wchar_t name[16] = {};
                            GetClassNameW(hwnd, name, 16);
                            if (!IsWindowVisible(hwnd) || lstrcmpW(name, L"#32770") != 0) return TRUE;
                            *reinterpret_cast<HWND*>(data) = hwnd;
                            return FALSE;
                        },
                        reinterpret_cast<LPARAM>(&found));
                    if (found) {
                        // The shell selects the starting folder in its tree
                        // in its own time: the picture waits for it.
                        for (int wait = 0; wait < 500 && zemra::SelectedTreeItem(found) != L"kq1"; ++wait)
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        std::this_thread::sleep_for(std::chrono::milliseconds(500));
                        saved = SaveWindow(found, file) && saved;
                        PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                saved = false;
            });
            zemra::BrowseResult result = Win32Platform::BrowseForFolder(request);
            picture.join();
            return result;
        }
        zemra::BrowseResult result;
        if (folders.empty()) return result;
        result.confirmed = true;
        result.path = folders.front();
        folders.pop_front();
        return result;
    }

    int ShowModal(zemra::Window& dialog) override {
        if (knownGames.empty()) return 0;
        zemra::Control& games = dialog.Find("dropGames");
        games.SelectRow(knownGames.front());
        games.onChange();
        knownGames.pop_front();
        dialog.Find("btnOK").onClick();
        return 1;
    }

private:
    // A box here means a picture would not show what its name says.
    void Unexpected(const std::string& text) {
        std::fprintf(stderr, "zemra-inject-shots: unexpected message: %s\n", text.c_str());
        saved = false;
    }
};

HWND HandleOf(zemra::Window& window) { return dynamic_cast<zemra::Win32Window&>(window).handle(); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemra-inject-shots OUTDIR\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    fs::path out = argv[1];
    std::error_code error;
    std::string reason;
    zemra::MakeFolders(zemra::Narrow(out.wstring()), reason);

    // Game folders as a user keeps them; the version 3 one with its
    // directory file, which the Add Game dialog looks for.
    fs::path games = fs::path(L"C:\\") / L"Users Zo\u00EB" / L"Mes jeux GBA";
    for (const wchar_t* name : {L"kq1", L"mh2", L"sq2"}) zemra::MakeFolders(zemra::Narrow((games / name).wstring()), reason);
    zemra::WriteFileReplacing(zemra::Narrow((games / L"mh2" / L"MH2DIR").wstring()), {'d', 'i', 'r'});
    zemra::WriteFileReplacing(zemra::Narrow((games / L"kq1" / L"WORDS.TOK").wstring()), {'w', 'o', 'r', 'd', 's'});

    ShotsPlatform platform;
    bool ok = true;
    {
        zemra::TFormMain form(platform);
        form.window().Show();
        platform.folders = {zemra::Narrow((games / L"kq1").wstring()), zemra::Narrow((games / L"mh2").wstring()),
                            zemra::Narrow((games / L"sq2").wstring())};
        platform.knownGames = {0, 7, 10};  // King's Quest 1, Manhunter 2, Space Quest 2
        for (int i = 0; i < 3; ++i) form.btnAdd->onClick();
        form.tbOutput->SetText(zemra::Narrow((games / L"sierra.gba").wstring()));
        form.listbox->SelectRow(1);
        form.listboxChange();
        Settle(500);
        ok = SaveWindow(HandleOf(form.window()), out / "windows-main.bmp") && ok;

        zemra::TFormAddGame dialog(platform, &form.window());
        dialog.SetFolder(zemra::Narrow((games / L"mh2").wstring()));
        dialog.dropGames->SelectRow(7);
        dialog.dropGamesChange();
        dialog.window().Show();
        Settle(500);
        ok = SaveWindow(HandleOf(dialog.window()), out / "windows-addgame.bmp") && ok;
        dialog.window().Close();

        zemra::TDirDialog& picker = *form.dirDialog;
        picker.Caption = "Add Game";
        picker.Prompt = "Please select the directory which the game you wish to add is located in.";
        picker.StatusText = 1;
        picker.InitialDir = zemra::Narrow((games / L"kq1").wstring());
        platform.pickerShot = out / "windows-picker.bmp";
        picker.Execute();
    }
    fs::remove_all(games.parent_path(), error);
    CoUninitialize();
    return ok && platform.saved ? 0 : 1;
}
