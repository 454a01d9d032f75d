// What zemra.exe makes of the UTF-16 texts Windows gives it.
#ifdef _WIN32

#include "cli/windowsprocess.h"

#include <gtest/gtest.h>

#include <string>

namespace zemra {
namespace {

TEST(Utf8FromWideTest, TextsOfEveryPlaneAndBrokenPairs) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    };
    const Case cases[] = {
        {L"", ""},
        {L"kq4", "kq4"},
        {L"J\u00F5ulumaa \u00C4\u00D6", "J\xC3\xB5ulumaa \xC3\x84\xC3\x96"},
        {L"\u0401\u043B\u043A\u0430", "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0"},
        {L"tree \xD83C\xDF84", "tree \xF0\x9F\x8E\x84"},  // a surrogate pair
        // NTFS allows names that are not valid UTF-16: a lone surrogate
        // becomes U+FFFD rather than ending the text or the program.
        {L"a\xD800" L"b", "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FromWide(c.wide.data(), c.wide.size()), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace zemra

#endif  // _WIN32
