// The Windows API speaks UTF-16; the forms speak UTF-8.
#pragma once

#include <string>

namespace zemra {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::string Narrow(const wchar_t* wide);

}  // namespace zemra
