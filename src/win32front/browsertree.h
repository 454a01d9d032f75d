// The folder tree of an open shell browser, as the screenshot tool and the
// window tests read it to know where the browser stands.
#pragma once

#include <string>

#include <windows.h>

namespace zemra {

// The text of the item selected in the folder tree of the shell browser
// `browser`; empty when it has no tree or nothing is selected.
std::wstring SelectedTreeItem(HWND browser);

}  // namespace zemra
