// The forms' windows as native Win32 windows. Every control of a form is a
// child window of the form's top-level window (panels and group boxes are
// painted by it, not made windows of their own), so the Tab order is the
// form's focus order and every notice reaches one window procedure. The
// layout is held in the form's pixels at 96 dpi and scaled to the
// window's DPI; the text is in the system's message font.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/form.h"

namespace zemra {

class Win32Control;

class Win32Window : public Window {
public:
    Win32Window(const FormSpec& spec, Win32Window* owner);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    Control& Find(const std::string& name) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    int ClientWidth() const override;
    void Repaint() override;
    void Show() override;
    void Close() override;
    int RunModal() override;
    void EndModal(int result) override;

    HWND handle() const { return hwnd_; }
    // The child window of a named control; null for panels and group boxes.
    HWND HandleOf(const std::string& name) const;
    bool IsOpen() const { return open_; }
    // The DPI the window is laid out for; the form's pixels are at 96.
    int Dpi() const { return static_cast<int>(dpi_); }

    // The tip of the list box row under a point of the screen; empty for none.
    std::string RowTipAt(HWND list, POINT screen) const;

    // Runs the message loop until the window is closed.
    void RunUntilClosed();

    // One message of a loop that serves the forms: the keyboard as Windows
    // dialogs have it (Tab, arrows; Enter presses the focused button and no
    // other; Escape does nothing), then the window procedures.
    static void Dispatch(MSG& message);

private:
    friend class Win32Control;
    struct Node;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    void AddRowTips(Node& node);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Build(const ControlSpec& spec, Node* parent, const Colour& inherited);
    void Create(Node& node);
    void BuildMenus();
    void MakeFonts();
    HFONT FontFor(const FontSpec& font);
    // The font with the character height `height` (LOGFONT's lfHeight).
    HFONT FontOfHeight(int height, const FontSpec& font);
    static bool TextFits(HWND hwnd, HFONT font, const std::wstring& text);
    void FitFont(Node& node);
    HBRUSH BrushFor(const Colour& colour);
    void LayOut(Node& node);
    void Place(Node& node);
    Rect Absolute(const Node& node) const;
    RECT Physical(const Rect& rect) const;
    int ToPhysical(int logical) const;
    void Paint(HDC dc);
    // The size the frame (title bar, borders, menu) adds to the client area.
    SIZE Frame() const;
    // Sizes the window to a client area given in the form's pixels, moving
    // it to `topLeft` when given.
    void SizeWindowToClient(int width, int height, const POINT* topLeft = nullptr);
    // WM_DPICHANGED: fonts, label sizes and places at the new DPI.
    void ChangeDpi(UINT dpi, const RECT& suggested);
    void SizeToText(Node& node);
    Win32Control* ControlOf(HWND child) const;

    FormSpec spec_;
    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    UINT dpi_ = 96;
    std::vector<std::unique_ptr<Node>> nodes_;
    Node* root_ = nullptr;
    std::map<std::string, Node*> named_;
    std::map<HWND, Win32Control*> byHandle_;
    std::map<UINT, Win32Control*> byMenuId_;
    std::map<std::pair<int, int>, HFONT> fonts_;  // (lfHeight, bold + 2 underline)
    std::map<COLORREF, HBRUSH> brushes_;
    LOGFONTW messageFont_{};
    HWND tooltip_ = nullptr;
    int tipRow_ = -1;
    std::wstring tipText_;  // the text a tooltip was given, kept while it shows
    HWND focus_ = nullptr;  // the control that had the focus when the window was left
    bool open_ = false;
    bool shown_ = false;
    bool modal_ = false;
    int result_ = 0;
};

std::unique_ptr<Window> NewWin32Window(const FormSpec& spec, Window* owner);

}  // namespace zemra
