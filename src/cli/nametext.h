// Texts the command line prints that came from outside: display names read
// from an image or made for one, and names the user typed. What is printed
// is always valid UTF-8, and what a terminal would not show as it is
// (control characters, bytes that are not UTF-8) is written as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace zemra {

// A display name as the image holds it, in Windows-1252, shown in UTF-8;
// control bytes and the five bytes Windows-1252 leaves undefined as \xNN.
std::string ShowImageName(std::string_view windows1252);

// Every byte as \xNN.
std::string EscapeBytes(std::string_view bytes);

// UTF-8 text as given, with control characters and bytes that are not
// part of a UTF-8 character escaped as \xNN (each byte of them).
std::string ShowUtf8(std::string_view utf8);

// A display name given in UTF-8, composed (ComposeForWindows1252 of
// agiread/windows1252.h: "Zoe" U+0308 becomes "Zoë") and converted to
// Windows-1252 for the image. False when it cannot be held; `problem` then says why and shows the
// character ("holds \"ő\" (U+0151), which ...").
bool ConvertDisplayName(std::string_view utf8, std::string& windows1252, std::string& problem);

}  // namespace zemra
