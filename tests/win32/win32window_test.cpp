// The Win32 front end in this process: the forms' windows built as native
// windows, driven through window messages as a user's clicks and keys
// arrive, with the platform's dialogs answered from a script; then the
// real shell browser, common dialogs and message box, opened and closed.
#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "dirdialog/dirdialog.h"
#include "forms/scriptedplatform.h"
#include "gamewriter/gamewriter.h"
#include "addgame/addgame.h"
#include "mainwindow/formmain.h"
#include "platform/scaling.h"
#include "rombuild/romtestsupport.h"
#include "support/smallgame.h"
#include "support/tempdir.h"
#include "win32front/browsertree.h"
#include "win32front/widetext.h"
#include "win32front/win32platform.h"
#include "win32front/win32window.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using uitest::Boxes;
using uitest::Message;
using Bytes = std::vector<std::uint8_t>;

const std::string kApp = uitest::ScriptedPlatform::kAppTitle;

class Win32ScriptedPlatform : public uitest::ScriptedPlatform {
public:
    // Forms become native windows here, while the base class goes on answering dialogs from its
    // scripts. Tests queue those answers before the click that needs them.
    std::unique_ptr<Window> MakeWindow(const FormSpec& spec, Window* owner) override {
        return NewWin32Window(spec, owner);
    }
};

// A window of another front end makes the cast throw. An unknown name is recorded as a failure,
// but the null handle is still returned, so the calls after it do nothing useful.
HWND H(Window& window, const char* name) {
    HWND hwnd = dynamic_cast<Win32Window&>(window).HandleOf(name);
    EXPECT_NE(hwnd, nullptr) << name;
    return hwnd;
}

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    // GetWindowTextW also writes a closing null, so the buffer has one place more than the text: 4
    // for "KQ1". The resize below takes it off again, or comparisons with plain strings would
    // fail.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// The user's doings, as the messages they make.
void Press(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
// Setting the text of a single-line edit box makes it send its parent EN_CHANGE, so the form's
// rules run as they do for typing. The whole text arrives as one change, not letter by letter.
void TypeInto(HWND edit, const std::string& text) { SetWindowTextW(edit, Widen(text).c_str()); }
// Setting the selection by message changes the row but notifies nobody, so the WM_COMMAND that a
// user's click would cause is sent to the parent by hand. Combo boxes and list boxes differ in
// both the message and the notification code.
void ChooseRow(HWND list, int row) {
    bool combo = ClassOf(list) == L"ComboBox";
    SendMessageW(list, combo ? CB_SETCURSEL : LB_SETCURSEL, row, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}
// A real double-click first selects the row and then reports LBN_DBLCLK, and the form sees the
// same order here. The code is a list box's, so this does not serve combo boxes.
void DoubleClickRow(HWND list, int row) {
    ChooseRow(list, row);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
}
// A key as the message loop hands it on.
void PressKey(HWND target, WPARAM key) {
    // The key goes through Win32Window::Dispatch and not straight to the control, because sending
    // it directly would skip what the form does with Enter and Escape.
    MSG message{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
    Win32Window::Dispatch(message);
}

// Where a child window lies in its top-level window's client area.
Rect PlaceOf(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // The rectangle is passed as two points, its corners, and moved from the screen to the
    // top-level window's client area. GA_ROOT keeps this right for controls nested in panels,
    // whose direct parent is not the form.
    MapWindowPoints(nullptr, GetAncestor(child, GA_ROOT), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The names of a form's controls that are windows of their own.
void NamesOf(const std::vector<ControlSpec>& controls, std::vector<std::string>& names) {
    for (const ControlSpec& control : controls) {
        // Panels and group boxes are left out because they lie under the controls they hold and
        // would count as overlapping them. Their children are still visited.
        if (control.kind != ControlKind::Panel && control.kind != ControlKind::GroupBox) names.push_back(control.name);
        NamesOf(control.children, names);
    }
}

std::vector<std::string> NamesOf(const FormSpec& form) {
    std::vector<std::string> names;
    NamesOf(form.controls, names);
    return names;
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that share an edge do not overlap: an edit box
    // ending at x 464 and a button starting at 464 are neighbours.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The pairs of a window's controls that overlap, and every control that
// does not lie wholly inside the client area.
std::vector<std::string> OverlapsAndStrays(Win32Window& window, const std::vector<std::string>& names) {
    // Every pair is looked at once, as the inner loop starts after the outer index, and the result
    // is sorted. Two lists taken at different scales can therefore be compared as a whole, which
    // is how the tests ask for no overlap beyond the designed ones.
    std::vector<std::string> found;
    RECT client{};
    GetClientRect(window.handle(), &client);
    for (std::size_t i = 0; i < names.size(); ++i) {
        HWND a = window.HandleOf(names[i]);
        Rect ra = PlaceOf(a);
        // A drop-down list's window is its closed box: the rows it drops
        // down are a window of their own.
        if (ra.x < 0 || ra.y < 0 || ra.x + ra.width > client.right || ra.y + ra.height > client.bottom)
            found.push_back("outside: " + names[i]);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (Overlap(ra, PlaceOf(window.HandleOf(names[j])))) found.push_back(names[i] + "/" + names[j]);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The controls whose text does not fit them in their font: a label's or
// button's text wider than the control, or its letters taller.
std::vector<std::string> Clipped(Win32Window& window, const std::vector<std::string>& names) {
    std::vector<std::string> clipped;
    for (const std::string& name : names) {
        HWND hwnd = window.HandleOf(name);
        std::wstring cls = ClassOf(hwnd);
        // Labels and buttons cut off text that does not fit, while an edit box can scroll its own,
        // so the other classes are passed over.
        if (cls != L"Static" && cls != L"Button") continue;
        std::wstring text = Widen(TextOf(hwnd));
        if (text.empty()) continue;
        HDC dc = GetDC(hwnd);
        // A fresh device context has the system's default font, so the control's own font must be
        // selected before measuring. The old one goes back before the context is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        RECT client{};
        GetClientRect(hwnd, &client);
        // Above the letters, the font's internal leading holds only accents.
        size.cy = metrics.tmHeight - metrics.tmInternalLeading;
        // Text exactly as wide as the control still fits. The entry gives both sizes, so a failed
        // comparison shows by how much the text is too large.
        if (size.cx > client.right || size.cy > client.bottom)
            clipped.push_back(name + ": " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " in " +
                              std::to_string(client.right) + "x" + std::to_string(client.bottom));
    }
    return clipped;
}

// The character height of a control's font.
int FontHeightOf(HWND hwnd) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    // Windows gives a negative lfHeight for a character height and a positive one for a cell
    // height; the sign is dropped here. If the control reports no font the structure stays zeroed
    // and the result is 0, which the DPI test rules out with its first assertion.
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

// What Windows sends when the window comes onto a monitor of another DPI.
void ChangeDpi(HWND window, int dpi, POINT topLeft) {
    RECT outer{};
    GetWindowRect(window, &outer);
    // The suggested rectangle carries the new corner and a scaled outer size. Its address travels
    // in the message, which is fine for a local variable because SendMessageW returns after the
    // window has handled it.
    RECT suggested{topLeft.x, topLeft.y, topLeft.x + ScaleLength(outer.right - outer.left, dpi),
                   topLeft.y + ScaleLength(outer.bottom - outer.top, dpi)};
    SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class Win32MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TFormMain>(platform);
        // Showing the window is part of the setup: it moves the focus to the output box, which the
        // first test checks.
        window().Show();
    }

    Win32Window& window() { return dynamic_cast<Win32Window&>(form->window()); }
    HWND W(const char* name) { return H(form->window(), name); }
    // Expected places are written in the form's pixels and scaled here, so those checks hold
    // whatever scale the window opens at.
    int Scaled(int logical) { return ScaleLength(logical, window().Dpi()); }

    // Add Game as the user does it: the picker confirms `folder`, the
    // dialog's boxes get the name, version and ID, and OK is pressed.
    void AddGame(const std::string& folder, const std::string& name, int versionRow = 1, const std::string& id = "") {
        // Both answers are queued before the button is pressed. Press returns only after the click
        // is handled, and within it the form asks for a folder and then shows the dialog, so
        // answers queued later would come too late. Version row 1 is "Common version 2", as the
        // row tips show.
        platform.browseScripts.push_back(uitest::ChooseFolder(folder));
        platform.modalScripts.push_back([=](Window& dialog) {
            EXPECT_EQ(TextOf(H(dialog, "tbPath")), folder);
            ChooseRow(H(dialog, "dropVersion"), versionRow);
            TypeInto(H(dialog, "tbName"), name);
            TypeInto(H(dialog, "tbId"), id);
            Press(H(dialog, "btnOK"));
        });
        Press(W("btnAdd"));
    }

    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < form->listbox->RowCount(); ++row) rows.push_back(form->listbox->RowText(row));
        return rows;
    }

    // The form is built on the platform and must go first, so it stays declared after it.
    Win32ScriptedPlatform platform;
    std::unique_ptr<TFormMain> form;
};

TEST_F(Win32MainWindowTest, StartsWithItsDefaultsAndItsLayoutAtTheWindowsScale) {
    EXPECT_EQ(TextOf(window().handle()), "ZEMRA Injection Utility");
    EXPECT_EQ(TextOf(W("Label1")), "ZEMRA Injection Utility 1.2");
    // The scripted platform's program folder is /opt/zemra, and the form joins the file name to it
    // with a backslash, hence the mixed separators.
    EXPECT_EQ(TextOf(W("tbInput")), "/opt/zemra\\zemra.bin");
    EXPECT_EQ(TextOf(W("tbVocab")), "/opt/zemra\\vocab.bin");
    EXPECT_FALSE(IsWindowEnabled(W("btnBuild")));
    EXPECT_FALSE(IsWindowEnabled(W("btnRemove")));
    EXPECT_TRUE(IsWindowEnabled(W("btnAdd")));
    EXPECT_EQ(GetFocus(), W("tbOutput")) << "showing the window focuses the output name";

    RECT client{};
    GetClientRect(window().handle(), &client);
    EXPECT_EQ(client.right, Scaled(536));
    EXPECT_EQ(client.bottom, Scaled(344));
    struct Case {
        const char* name;
        Rect rect;  // in the form's pixels
    };
    const std::vector<Case> cases = {
        {"Label1", {0, 0, 536, 18}},        {"Label6", {0, 51, 153, 21}},        {"tbInput", {152, 51, 312, 21}},
        {"btnBrowseInp", {464, 51, 72, 21}}, {"btnBrowseOut", {464, 97, 72, 21}}, {"Label7", {0, 122, 150, 22}},
        {"btnRemove", {345, 122, 97, 22}},  {"btnAdd", {442, 122, 94, 22}},      {"listbox", {0, 144, 536, 175}},
        {"txStatus", {0, 319, 342, 25}},    {"btnBuild", {342, 319, 121, 25}},   {"btnExit", {464, 319, 72, 25}},
    };
    for (const Case& c : cases) {
        // Width and height come from scaled edges, not from a scaled length, so that neighbours
        // still meet after rounding. Label7 at 120 dpi starts at 122 x 1.25 = 152.5 and is 27.5
        // high; rounding both up would end it at 181, while the list below it starts at 144 x 1.25
        // = 180.
        Rect expected{Scaled(c.rect.x), Scaled(c.rect.y), Scaled(c.rect.x + c.rect.width) - Scaled(c.rect.x),
                      Scaled(c.rect.y + c.rect.height) - Scaled(c.rect.y)};
        Rect actual = PlaceOf(W(c.name));
        EXPECT_EQ(actual.x, expected.x) << c.name;
        EXPECT_EQ(actual.y, expected.y) << c.name;
        EXPECT_EQ(actual.width, expected.width) << c.name;
        // A list box may shrink its own height to show whole rows, so only its place and width are
        // held to the form's numbers.
        if (std::string(c.name) != "listbox") {
            EXPECT_EQ(actual.height, expected.height) << c.name;
        }
    }

    // Wider, the edit boxes still end where their buttons begin.
    RECT outer{};
    GetWindowRect(window().handle(), &outer);
    // SWP_NOMOVE makes the two zeros for the position count for nothing; the window grows to the
    // right by 200 of the form's pixels.
    SetWindowPos(window().handle(), nullptr, 0, 0, outer.right - outer.left + Scaled(200), outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (auto [edit, button] : {std::pair{"tbInput", "btnBrowseInp"}, std::pair{"tbOutput", "btnBrowseOut"}})
        EXPECT_EQ(PlaceOf(W(edit)).x + PlaceOf(W(edit)).width, PlaceOf(W(button)).x) << edit;
}

TEST_F(Win32MainWindowTest, FollowsAChangeOfDpiAndComesBackToItsOwnLayout) {
    const std::vector<std::string> names = NamesOf(TFormMain::Layout());
    std::map<std::string, Rect> atStart;
    // These places are used below as the form's own numbers, so the test takes it that the window
    // opens at 96 dpi.
    for (const std::string& name : names) atStart[name] = PlaceOf(W(name.c_str()));
    // The overlaps the form has by design are the baseline for every scale. Label6, for one, spans
    // x 0 to 153 while tbInput starts at 152.
    const std::vector<std::string> designed = OverlapsAndStrays(window(), names);
    // The labels reach 1 px under their edit boxes, as the form has them.
    EXPECT_EQ(designed, (std::vector<std::string>{"Label4/tbOutput", "Label5/tbVocab", "Label6/tbInput"}));
    EXPECT_EQ(Clipped(window(), names), std::vector<std::string>{});
    const int fontAt96 = FontHeightOf(W("tbInput")), titleAt96 = FontHeightOf(W("Label1"));
    ASSERT_GT(fontAt96, 0);

    // The round ends at 96 again, so the exact comparison after the loop shows any rounding error
    // that a layout scaled from its current places, and not from the form's, would have gathered
    // on the way.
    for (int dpi : {120, 144, 96}) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        ChangeDpi(window().handle(), dpi, {40, 30});
        EXPECT_EQ(window().Dpi(), dpi);
        RECT client{}, outer{};
        GetClientRect(window().handle(), &client);
        GetWindowRect(window().handle(), &outer);
        EXPECT_EQ(client.right, ScaleLength(536, dpi));
        EXPECT_EQ(client.bottom, ScaleLength(344, dpi));
        EXPECT_EQ(outer.left, 40) << "where the system suggests";
        EXPECT_EQ(outer.top, 30);
        // Each control where the form puts it, scaled from the form's own
        // numbers: the edit boxes still end where their buttons begin.
        for (const std::string& name : names) {
            Rect logical = atStart[name];
            Rect expected = ScaleRect(logical, dpi), actual = PlaceOf(W(name.c_str()));
            if (name == "listbox") expected.height = actual.height;  // whole rows
            EXPECT_EQ(actual, expected) << name;
        }
        EXPECT_EQ(OverlapsAndStrays(window(), names), designed);
        EXPECT_EQ(Clipped(window(), names), std::vector<std::string>{});
        // New fonts at the new size, in proportion.
        EXPECT_NEAR(FontHeightOf(W("tbInput")), ScaleLength(fontAt96, dpi), 1);
        EXPECT_NEAR(FontHeightOf(W("Label1")), ScaleLength(titleAt96, dpi), 1);
        // The row height has to follow the font, or the larger letters would be cut off in rows of
        // the old height.
        EXPECT_EQ(SendMessageW(W("listbox"), LB_GETITEMHEIGHT, 0, 0), ScaleLength(13, dpi));
    }
    for (const std::string& name : names) EXPECT_EQ(PlaceOf(W(name.c_str())), atStart[name]) << name << " is back";

    // Made wider at 144 dpi, the rule that stretches the edit boxes works
    // in the form's pixels.
    ChangeDpi(window().handle(), 144, {40, 30});
    RECT outer{};
    GetWindowRect(window().handle(), &outer);
    // The 300 added here are real pixels, which make 200 of the form's at 144 dpi. A rule that
    // mixed the two units would leave a gap or an overlap between box and button.
    SetWindowPos(window().handle(), nullptr, 0, 0, outer.right - outer.left + 300, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (auto [edit, button] : {std::pair{"tbInput", "btnBrowseInp"}, std::pair{"tbOutput", "btnBrowseOut"}})
        EXPECT_EQ(PlaceOf(W(edit)).x + PlaceOf(W(edit)).width, PlaceOf(W(button)).x) << edit;
    RECT client{};
    GetClientRect(window().handle(), &client);
    EXPECT_EQ(PlaceOf(W("btnExit")).x + PlaceOf(W("btnExit")).width, client.right) << "Exit stays at the right edge";
    // The window goes back to 96 dpi first, so that the label's width and font below are those of
    // the form itself.
    ChangeDpi(window().handle(), 96, {40, 30});

    // A longer text that the form gives a fixed label later is fitted too:
    // one a little wider than the link's label in the link's first font.
    HWND link = W("Label3");
    LOGFONTW linkFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof linkFont, &linkFont);
    // The measuring font is a copy made from the label's description, so it does not depend on the
    // control keeping its own. It is deleted below only after the old font is back in the device
    // context.
    HFONT font = CreateFontIndirectW(&linkFont);
    HDC dc = GetDC(link);
    HGDIOBJ old = SelectObject(dc, font);
    std::string address = "file:///C:/Users/Zo\u00EB/Documents/";
    SIZE size{};
    // The size starts at zero, so at least one folder is added. The loop stops once the address is
    // more than 20 pixels wider than the label, and the file name added afterwards makes it wider
    // still.
    while (size.cx <= PlaceOf(link).width + 20) {
        address += "Jeux GBA/";
        std::wstring wide = Widen(address);
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    }
    SelectObject(dc, old);
    ReleaseDC(link, dc);
    DeleteObject(font);
    form->Label3->SetText(address + "README.txt");
    EXPECT_EQ(Clipped(window(), {"Label3"}), std::vector<std::string>{});
    // The text fits because the label took a smaller font than its first one, whose height is
    // compared without its sign.
    EXPECT_LT(FontHeightOf(link), std::abs(linkFont.lfHeight));
}

TEST_F(Win32MainWindowTest, TheAddGameDialogFollowsAChangeOfDpiWithItsLabelsSizedToTheirText) {
    testsupport::TempDir games;
    platform.browseScripts.push_back(uitest::ChooseFolder(games.path().string()));
    // The dialog exists only while this script runs, so all its checks are made in here. The
    // references it captures stay valid because the press on btnAdd below returns after the script
    // is done.
    platform.modalScripts.push_back([&](Window& window) {
        auto& dialog = dynamic_cast<Win32Window&>(window);
        const std::vector<std::string> names = NamesOf(TFormAddGame::Layout());
        const std::vector<std::string> designed = OverlapsAndStrays(dialog, names);
        EXPECT_EQ(Clipped(dialog, names), std::vector<std::string>{});
        const int widthAt96 = PlaceOf(H(window, "Label5")).width;
        for (int dpi : {144, 120}) {
            SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
            ChangeDpi(dialog.handle(), dpi, {50, 60});
            RECT client{};
            GetClientRect(dialog.handle(), &client);
            EXPECT_EQ(client.right, ScaleLength(425, dpi));
            EXPECT_EQ(client.bottom, ScaleLength(185, dpi));
            // In the form's pixels the button ends at 353 + 72 = 425 and 160 + 25 = 185, exactly
            // the dialog's lower right corner, so an error in scaling the edges would show here.
            EXPECT_EQ(PlaceOf(H(window, "btnOK")), ScaleRect({353, 160, 72, 25}, dpi));
            EXPECT_EQ(PlaceOf(H(window, "tbName")), ScaleRect({64, 82, 353, 21}, dpi));
            EXPECT_EQ(OverlapsAndStrays(dialog, names), designed);
            EXPECT_EQ(Clipped(dialog, names), std::vector<std::string>{});
            // "(version 3 only)" is as wide as its text in the new font,
            // with the label's margin.
            HWND label = H(window, "Label5");
            std::wstring text = Widen(TextOf(label));
            HDC dc = GetDC(label);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            EXPECT_GE(PlaceOf(label).width, size.cx);
            // The label may be at most 3 of the form's pixels wider than its text. The lower bound
            // above keeps letters from being cut, and this one shows that the width really follows
            // the text.
            EXPECT_LE(PlaceOf(label).width, size.cx + ScaleLength(3, dpi));
            EXPECT_GT(PlaceOf(label).width, widthAt96);
        }
        Press(H(window, "btnCancel"));
    });
    Press(W("btnAdd"));
    // If the dialog had never been shown, none of the checks in the script would have run and the
    // test would pass without them.
    EXPECT_EQ(platform.modalShown.size(), 1u);
}

TEST(Win32Programs, TheWindowAndTheCommandLineToolShareTheirManifestsPromises) {
    auto manifestOf = [](const char* program) {
        // A Windows path can have up to 32767 characters, so this buffer also holds the longest
        // one with its closing null.
        std::vector<wchar_t> path(32768);
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // The test program lies in a folder below the programs it looks at, hence two steps up:
        // one takes off the file name, the next its folder.
        fs::path file = fs::path(std::wstring(path.data(), length)).parent_path().parent_path() / program;
        // The program is mapped as data: none of its code runs and its imports are not loaded, but
        // its resources can be read.
        HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        EXPECT_NE(module, nullptr) << file.string();
        if (!module) return std::string();
        std::string text;
        if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */))
            if (HGLOBAL data = LoadResource(module, found))
                text.assign(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
        // The resource's memory belongs to the module, so the text has been copied before the
        // module is let go.
        FreeLibrary(module);
        return text;
    };
    const std::string window = manifestOf("zemra-inject.exe"), tool = manifestOf("zemra.exe");
    const std::string longPaths =
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>";
    EXPECT_NE(tool.find(longPaths), std::string::npos) << tool;
    EXPECT_NE(window.find(longPaths), std::string::npos) << window;
    // The same versions of Windows for both.
    auto supported = [](const std::string& manifest) {
        std::vector<std::string> ids;
        // Each search starts one character after the last hit, or it would find the same element
        // forever. An entry runs up to its closing mark and so contains the version's ID, which is
        // what gets compared.
        for (std::size_t at = manifest.find("<supportedOS"); at != std::string::npos;
             at = manifest.find("<supportedOS", at + 1))
            ids.push_back(manifest.substr(at, manifest.find("/>", at) - at));
        return ids;
    };
    EXPECT_EQ(supported(window), supported(tool));
    // Two manifests without any entries would also be equal, so the number is checked as well.
    EXPECT_EQ(supported(window).size(), 4u);
    EXPECT_NE(window.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(window.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

TEST_F(Win32MainWindowTest, TheUsersClicksAndKeysReachTheRules) {
    TypeInto(W("tbOutput"), "out.gba");
    // An output name alone does not allow a build; the button comes on once there are games too,
    // as checked below.
    EXPECT_FALSE(IsWindowEnabled(W("btnBuild")));
    AddGame("C:\\games\\a", "A");
    AddGame("C:\\games\\b", "B");
    AddGame("C:\\games\\c", "C");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(platform.modalShown, (std::vector<std::string>{"FormAddGame", "FormAddGame", "FormAddGame"}));
    EXPECT_TRUE(IsWindowEnabled(W("btnBuild")));
    EXPECT_TRUE(IsWindowEnabled(window().handle())) << "the dialog gave the window back";

    // Each row's tip tells its game's folder, version and ID.
    RECT row{};
    SendMessageW(W("listbox"), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    POINT middle{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    // LB_GETITEMRECT answers in the list's own coordinates, while RowTipAt takes a point on the
    // screen.
    ClientToScreen(W("listbox"), &middle);
    EXPECT_EQ(window().RowTipAt(W("listbox"), middle), "Folder: C:\\games\\b\\\nVersion: Common version 2\nID: none");
    // With three rows of 13 pixels the last row ends at 39. The middle of row 1 is near 19, so 100
    // further down is past the rows but still inside the list, which is 175 high.
    POINT below{middle.x, middle.y + Scaled(100)};
    EXPECT_EQ(window().RowTipAt(W("listbox"), below), "") << "no tip below the last row";

    ChooseRow(W("listbox"), 1);
    EXPECT_TRUE(IsWindowEnabled(W("btnUp")));
    Press(W("btnUp"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "A", "C"}));
    // The selection moves with the game from row 1 to row 0, so a second press would act on the
    // same game.
    EXPECT_EQ(SendMessageW(W("listbox"), LB_GETCURSEL, 0, 0), 0);

    // A double-click opens the dialog on the row; the name changes there.
    platform.modalScripts.push_back([](Window& dialog) {
        EXPECT_EQ(TextOf(H(dialog, "tbName")), "B");
        TypeInto(H(dialog, "tbName"), "B\u00E9");
        Press(H(dialog, "btnOK"));
    });
    DoubleClickRow(W("listbox"), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B\u00E9", "A", "C"}));
    EXPECT_EQ(form->firstGame->spec.name, "B\xE9") << "held in Windows-1252";

    // Enter presses the focused button and no other; Escape does nothing.
    SetFocus(W("tbOutput"));
    PressKey(W("tbOutput"), VK_RETURN);
    PressKey(W("tbOutput"), VK_ESCAPE);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(window().IsOpen());
    // Cancelling the picker means no Add Game dialog follows, so no script for one is needed. The
    // fourth browser request counted below comes after the three of the games added above.
    platform.browseScripts.push_back(uitest::CancelBrowser());
    SetFocus(W("btnAdd"));
    PressKey(W("btnAdd"), VK_RETURN);
    EXPECT_EQ(platform.browserRequests.size(), 4u) << "Enter on Add Game opens the picker";

    ChooseRow(W("listbox"), 2);
    Press(W("btnRemove"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B\u00E9", "A"}));
    EXPECT_EQ(SendMessageW(W("listbox"), LB_GETCURSEL, 0, 0), LB_ERR) << "no row is selected after a removal";
    Press(W("btnExit"));
    EXPECT_FALSE(window().IsOpen());
    // The handle can still be asked after Exit: the window has been closed and hidden.
    EXPECT_FALSE(IsWindowVisible(window().handle()));
}

// The text of a menu's item, and whether it can be chosen.
std::string MenuText(HMENU menu, UINT item, UINT by) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, item, text, 128, by);
    return Narrow(text);
}
bool MenuEnabled(HMENU menu, UINT item, UINT by) {
    // For an item that does not exist GetMenuState returns -1, which has every bit set, so a
    // missing item counts as disabled.
    return (GetMenuState(menu, item, by) & (MF_GRAYED | MF_DISABLED)) == 0;
}

TEST_F(Win32MainWindowTest, TheFileMenuSavesTheListAndOpensItAgain) {
    HMENU bar = GetMenu(window().handle());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), "&File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(MenuText(file, 0, MF_BYPOSITION), "&Open Game List...");
    EXPECT_EQ(MenuText(file, 1, MF_BYPOSITION), "&Save Game List...");
    EXPECT_EQ(MenuText(file, 2, MF_BYPOSITION), "&Restore Built List");
    // The command IDs are read from the menu itself, so the test does not depend on their numbers.
    // Items are found by position first and by ID from here on.
    UINT open = GetMenuItemID(file, 0), save = GetMenuItemID(file, 1), restore = GetMenuItemID(file, 2);
    EXPECT_TRUE(MenuEnabled(file, open, MF_BYCOMMAND));
    EXPECT_FALSE(MenuEnabled(file, save, MF_BYCOMMAND)) << "nothing to save";
    EXPECT_FALSE(MenuEnabled(file, restore, MF_BYCOMMAND));
    RECT client{};
    GetClientRect(window().handle(), &client);
    EXPECT_EQ(client.bottom, Scaled(344)) << "the menu bar lies outside the client area";

    // Games in a folder whose name Windows-1252 does not hold, the list
    // beside them.
    testsupport::TempDir dir;
    // The second word of the name is a Chinese character, which Windows-1252 lacks. Saving and
    // opening the list succeeds only if the paths are kept in a wider encoding than the game
    // names.
    const fs::path games = dir.path() / fs::path(Widen("Zo\u00EB \u6E38"));
    std::vector<std::string> folders;
    for (const char* name : {"kq1", "sq2"}) {
        fs::create_directories(games / name);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement.
        std::ofstream(games / name / "WORDS.TOK") << "w";
        folders.push_back(Narrow((games / name).wstring()));
    }
    AddGame(folders[0], "King's Quest");
    AddGame(folders[1], "Space Quest \u00C9");
    EXPECT_TRUE(MenuEnabled(file, save, MF_BYCOMMAND));
    const std::string list = Narrow((games / L"mes jeux.txt").wstring());
    platform.fileAnswers.push_back(list);
    // A zero high word and a zero lParam are what Windows sends when a menu item is chosen.
    SendMessageW(window().handle(), WM_COMMAND, MAKEWPARAM(save, 0), 0);
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_TRUE(platform.fileRequests[0].save);
    // The streamed part is evaluated only when the expectation fails, so at(0) is not reached
    // while the list of messages is empty.
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.at(0);
    ASSERT_TRUE(fs::is_regular_file(fs::path(Widen(list))));

    // One game is removed before the list is opened again. Two rows afterwards, and not three,
    // show that opening replaces the list and does not add to it.
    ChooseRow(W("listbox"), 0);
    Press(W("btnRemove"));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Space Quest \u00C9"});
    platform.fileAnswers.push_back(list);
    SendMessageW(window().handle(), WM_COMMAND, MAKEWPARAM(open, 0), 0);
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.at(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"King's Quest", "Space Quest \u00C9"}));
    ASSERT_NE(form->firstGame, nullptr);
    EXPECT_EQ(fs::path(Widen(form->firstGame->spec.folder)), fs::path(Widen(folders[0] + "\\")));

    // A game whose folder went away is named when the list opens.
    fs::remove_all(games / "kq1");
    platform.fileAnswers.push_back(list);
    SendMessageW(window().handle(), WM_COMMAND, MAKEWPARAM(open, 0), 0);
    EXPECT_EQ(platform.messages, Boxes({{kApp, "One game of the list was left out:\nKing's Quest (" + folders[0] +
                                                   "): the folder is not there"}}));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Space Quest \u00C9"});
}

TEST_F(Win32MainWindowTest, TheAddGameDialogSaysWhyItRefusesANameAndRunsItsIdRule) {
    testsupport::TempDir games;
    platform.browseScripts.push_back(uitest::ChooseFolder(games.path().string()));
    platform.modalScripts.push_back([&](Window& dialog) {
        EXPECT_EQ(TextOf(dynamic_cast<Win32Window&>(dialog).handle()), "FormAddGame");
        EXPECT_FALSE(IsWindowEnabled(H(dialog, "tbId")));
        // Choosing a known game fills in both its name and its ID and turns the ID box on, which
        // was off when the dialog opened.
        ChooseRow(H(dialog, "dropGames"), 7);  // Manhunter 2
        EXPECT_EQ(TextOf(H(dialog, "tbName")), "Manhunter 2:San Francisco");
        EXPECT_EQ(TextOf(H(dialog, "tbId")), "MH2");
        EXPECT_TRUE(IsWindowEnabled(H(dialog, "tbId")));
        // Windows-1252 has no such letter, so the whole new text is refused: the box goes back to
        // the name it had before, and the note names the letter.
        TypeInto(H(dialog, "tbName"), "K\u0151");
        EXPECT_EQ(TextOf(H(dialog, "tbName")), "Manhunter 2:San Francisco");
        EXPECT_EQ(TextOf(H(dialog, "txNameNote")), "A name cannot hold \"\u0151\".");
        Press(H(dialog, "btnCancel"));
    });
    Press(W("btnAdd"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(platform.modalShown.size(), 1u);
}

// The games of a build through the window, copied into a folder with a
// non-ASCII name, and the same build by zemra.exe.
class Win32BuildTest : public Win32MainWindowTest {
protected:
    static fs::path BuildFolder() {
        std::vector<wchar_t> path(32768);
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        return fs::path(std::wstring(path.data(), length)).parent_path().parent_path();
    }

    static Bytes Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty result and no error, so a caller that
        // compares two files must check the size as well.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Runs zemra.exe with `arguments`; its exit status.
    static DWORD RunZemra(const std::wstring& arguments) {
        // CreateProcessW may write into the command line it is given, so it needs a string of its
        // own that can be changed. The quotes keep a program path with spaces in one piece.
        std::wstring command = L"\"" + (BuildFolder() / "zemra.exe").wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &startup, &process))
            return 1000;
        // The wait ends after two minutes. A program still running then reports status 259, and
        // the codes 1000 for a failed start and 1001 for an unread status are not zero either, so
        // all three fail the caller's check.
        WaitForSingleObject(process.hProcess, 120000);
        DWORD status = 1001;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return status;
    }

    // Quotes inside the path are not escaped, and a closing backslash would take the final quote
    // with it, so paths must come without either.
    static std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }
};

TEST_F(Win32BuildTest, TheWindowWritesTheImageZemraExeWrites) {
    fs::path games(Widen(ZEMRA_AGI_GAMES_DIR));
    if (!fs::is_directory(games)) GTEST_SKIP() << "no real game folders at " << ZEMRA_AGI_GAMES_DIR;
    fs::path vocab = BuildFolder() / "vocab.bin";
    ASSERT_TRUE(fs::is_regular_file(vocab)) << "the bundled vocab.bin is built beside zemra.exe";

    testsupport::TempDir dir;
    fs::path folder = dir.path() / fs::path(Widen("Zo\u00EB")) / fs::path(Widen("Mes jeux GBA"));
    struct Game {
        const char* name;
        const char* shown;
        int row;
        const char* id;
    };
    const std::vector<Game> list = {{"hangmn", "Hangman", 1, ""}, {"ocanada", "\u00D4 Canada", 1, ""},
                                    {"demo3", "AGI Demo 3", 4, "dm"}};
    for (const Game& game : list) {
        fs::create_directories(folder / game.name);
        // The build works on copies, so the real game folders stay untouched and the paths hold
        // letters beyond ASCII.
        fs::copy(games / game.name, folder / game.name, fs::copy_options::recursive);
    }
    // The same made-up bytes go into both builds as the interpreter; the test compares the two
    // images and never runs them.
    fs::path interpreter = dir.write("zemra.bin", Bytes(4096, 0xA5));
    fs::path fromWindow = folder / "fen\u00EAtre.gba", fromZemra = folder / "zemra.gba";

    TypeInto(W("tbInput"), Narrow(interpreter.wstring()));
    TypeInto(W("tbVocab"), Narrow(vocab.wstring()));
    TypeInto(W("tbOutput"), Narrow(fromWindow.wstring()));
    for (const Game& game : list) AddGame(Narrow((folder / game.name).wstring()), game.shown, game.row, game.id);
    ASSERT_EQ(Rows().size(), 3u);
    std::vector<bool> enabled;
    // The state is taken at the moment the message is shown, while the build's handler is still
    // running. After Press returns the window would be enabled again, and the check would tell
    // nothing.
    platform.onMessage = [&](const Message&) { enabled.push_back(IsWindowEnabled(window().handle()) != FALSE); };
    Press(W("btnBuild"));
    ASSERT_EQ(platform.messages.size(), 1u) << platform.messages.at(0);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins this way. The size that follows is left open.
    EXPECT_EQ(platform.messages[0].text.rfind("ROM Build finished. Enjoy!\nImage size: ", 0), 0u)
        << platform.messages[0];
    EXPECT_EQ(enabled, std::vector<bool>{false}) << "the window is disabled while the build runs";
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(TextOf(W("tbOutput")), "");

    // The command line repeats what was entered in the window, with the same inputs and the games
    // in the same order, so that any difference in the images comes from the programs.
    std::wstring arguments = L"build --interpreter " + Quoted(interpreter) + L" --vocab " + Quoted(vocab) +
                             L" --output " + Quoted(fromZemra);
    for (const Game& game : list) {
        arguments += L" --game " + Quoted(folder / game.name) + L" --name " + Quoted(Widen(game.shown)) +
                     L" --profile " + std::to_wstring(game.row);
        if (*game.id) arguments += L" --id " + Widen(game.id);
    }
    ASSERT_EQ(RunZemra(arguments), 0u);
    Bytes window = Read(fromWindow), command = Read(fromZemra);
    // Two files that could not be read would both be empty and equal; the lower bound on the size
    // rules that out.
    ASSERT_GT(window.size(), 0x20000u);
    // The comparison is made outside the macro, so a failure prints one sentence and not the bytes
    // of two images.
    EXPECT_TRUE(window == command) << "the window's image and zemra.exe's differ";
}

// Answers the next dialog box this thread shows, from a helper thread:
// `answer` gets its window once it is up. A box that never comes fails.
class DialogAnswer {
public:
    // The thread's ID is taken here, on the thread that will show the dialog; inside the helper
    // the same call would give the helper's own. The dialog blocks this thread, which is why
    // another one must answer it.
    explicit DialogAnswer(std::function<void(HWND)> answer) : thread_(GetCurrentThreadId()) {
        helper_ = std::thread([this, answer] {
            // There are 500 tries 20 milliseconds apart, so a dialog has about ten seconds to come
            // up.
            for (int tries = 0; tries < 500; ++tries) {
                HWND found = nullptr;
                EnumThreadWindows(
                    thread_,
                    [](HWND hwnd, LPARAM data) -> BOOL {
                        // "#32770" is the class Windows gives its standard dialog boxes. Returning
                        // TRUE goes on to the next window, and the FALSE below stops at the first
                        // match.
                        if (!IsWindowVisible(hwnd) || ClassOf(hwnd) != L"#32770") return TRUE;
                        *reinterpret_cast<HWND*>(data) = hwnd;
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&found));
                if (found) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let it settle
                    answer(found);
                    answered_ = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~DialogAnswer() {
        // Joining waits for the answer to finish, so what it wrote into the caller's variables can
        // be read after this object's block ends. The thread must be joined in any case, as
        // destroying a running std::thread ends the program.
        helper_.join();
        EXPECT_TRUE(answered_) << "no dialog came up";
    }

private:
    DWORD thread_;
    std::atomic<bool> answered_{false};
    std::thread helper_;
};

// The texts of a window's children, the status line among them.
std::vector<std::string> ChildTexts(HWND parent) {
    std::vector<std::string> texts;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            // The callback cannot capture anything, so the list travels through the LPARAM.
            // Windows also visits children of children, which brings in controls nested deeper in
            // the dialog.
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(TextOf(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST(Win32Dialogs, TheShellBrowserCommonDialogsAndMessageBoxOpenAndClose) {
    Win32Platform platform;
    // A folder the browser's tree reaches from a drive, not a hidden one.
    const fs::path game = fs::path(L"C:\\zemra-browse-test") / L"KQ1";
    std::error_code error;
    // A run that was cut short may have left the folder behind. The error code keeps a folder that
    // is missing or cannot be removed from throwing.
    fs::remove_all(game.parent_path(), error);
    fs::create_directories(game);
    std::ofstream(game / "WORDS.TOK") << "w";
    TDirDialog picker(platform);
    picker.Caption = "Add Game";
    picker.Prompt = "Please select the directory which the game you wish to add is located in.";
    picker.StatusText = 1;
    picker.InitialDir = Narrow(game.wstring());
    std::string title;
    std::vector<std::string> texts;
    {
        DialogAnswer answer([&](HWND browser) {
            // The shell selects the starting folder in its tree after it
            // opens, in its own time.
            auto waitForStartingFolder = [browser] {
                // The tree is asked up to 500 times, 20 milliseconds apart. The selection is read
                // once more after the loop, because the loop also ends when its tries run out.
                for (int tries = 0; tries < 500 && SelectedTreeItem(browser) != L"KQ1"; ++tries)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return SelectedTreeItem(browser) == L"KQ1";
            };
            if (!waitForStartingFolder()) {
                // Wine's browser now and then never moves its tree there
                // (seen on a machine of two cores, after waiting half a
                // minute): the folder is then chosen as a user would, so
                // that OK is still checked against the tree's folder.
                SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(game.c_str()));
                waitForStartingFolder();
            }
            title = TextOf(browser);
            texts = ChildTexts(browser);
            // The message is posted, not sent: the helper goes on at once, and the browser closes
            // from its own loop on the thread that shows it.
            PostMessageW(browser, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(picker.Execute());
    }
    EXPECT_EQ(title, "Add Game");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "AGI Game exists: YES"), texts.end())
        << "the status line reports on the starting folder";
    EXPECT_EQ(fs::path(Widen(picker.Directory)), game) << "OK confirms the starting folder, which the shell selected";
    fs::remove_all(game.parent_path(), error);

    // The image's and the game list's, whose filters have two entries.
    for (const FileDialogRequest* request :
         {&TFormMain::dlgOpenInp, &TFormMain::dlgSaveOut, &TFormMain::dlgOpenList, &TFormMain::dlgSaveList}) {
        // A request that asks before overwriting is a save request, so the flag decides which of
        // the two dialogs is opened below.
        bool save = request->options & kOverwritePrompt;
        std::string lastType;
        {
            DialogAnswer answer([&](HWND dialog) {
                if (HWND types = GetDlgItem(dialog, 0x470 /* cmb1, the file types */)) {
                    wchar_t text[128] = {};
                    // Rows count from 0, so the last of two file types is row 1. If the box is not
                    // found, lastType stays empty and the check below fails.
                    auto last = static_cast<WPARAM>(SendMessageW(types, CB_GETCOUNT, 0, 0) - 1);
                    SendMessageW(types, CB_GETLBTEXT, last, reinterpret_cast<LPARAM>(text));
                    lastType = Narrow(text);
                }
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            });
            // The call blocks until the helper has cancelled the dialog, and a cancelled dialog
            // gives no path.
            EXPECT_EQ(save ? platform.SaveFileDialog(*request) : platform.OpenFileDialog(*request), std::nullopt)
                << request->filter;
        }
        if (request != &TFormMain::dlgSaveOut) {
            EXPECT_EQ(lastType, "All files") << request->filter;
        }
    }

    std::string boxText;
    {
        DialogAnswer answer([&](HWND box) {
            boxText = TextOf(box);
            texts = ChildTexts(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        // A Windows message box has no separate place for details, so the text and the detail are
        // expected in one label with a blank line between them.
        platform.ShowDetailedMessage("Error adding game: J\u00F5ulumaa", "vol.0 is missing");
    }
    EXPECT_EQ(boxText, Win32Platform::ApplicationTitle());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error adding game: J\u00F5ulumaa\n\nvol.0 is missing"),
              texts.end())
        << "the detail after the text";
}

TEST(Win32Platform, FiltersAndAddresses) {
    // The length is given because the text contains nulls and would otherwise end at the first
    // one: 15 for the description, 1, 5 for the pattern, then 1 and the closing 1 make 23.
    // "Anything" gets the pattern *.* and makes 8 + 1 + 3 + 2 = 14.
    EXPECT_EQ(CommonDialogFilter("GBA ROM (*.gba)|*.gba"), std::wstring(L"GBA ROM (*.gba)\0*.gba\0\0", 23));
    EXPECT_EQ(CommonDialogFilter("Anything"), std::wstring(L"Anything\0*.*\0\0", 14));
    EXPECT_EQ(CommonDialogFilter(""), L"");
    EXPECT_EQ(LocalFileOfUrl("file:///C:/Zo\u00EB/README.txt"), "C:/Zo\u00EB/README.txt");
    // An address that is not a local file gives an empty path, which tells a caller that there is
    // no file to look for.
    EXPECT_EQ(LocalFileOfUrl("https://example.org/"), "");
    Win32Platform platform;
    EXPECT_FALSE(platform.OpenUrl("file:///C:/no/such/README.txt")) << "a missing page is not handed on";
    EXPECT_EQ(Win32Platform::ApplicationTitle(), "test_win32");
    EXPECT_EQ(fs::path(Widen(platform.ProgramFolder())).filename(), "tests");
}

}  // namespace
}  // namespace zemra
