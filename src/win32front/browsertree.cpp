/*
 * Enumerates the browser's windows for the first tree view and asks it for the text of its caret
 * item.
 */
#include "win32front/browsertree.h"

#include <commctrl.h>

namespace zemra {

std::wstring SelectedTreeItem(HWND browser) {
    HWND tree = nullptr;
    EnumChildWindows(
        browser,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (lstrcmpW(name, L"SysTreeView32") != 0) return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            // FALSE ends the enumeration, which also goes into children of children.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tree));
    if (!tree) return {};
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return {};
    wchar_t text[MAX_PATH] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    // Counts the closing zero, so a longer text arrives cut.
    info.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace zemra
