#include "agiread/textcrypt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zemra {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kKey = "Avis Durgan";

TEST(DecryptText, XorsWithTheKeyFromItsFirstByte) {
    // Zeros show the key itself, starting over every 11 bytes: within one
    // run of the key's turns, at its end and across runs.
    for (std::size_t length : {23, 175, 176, 177, 400}) {
        Bytes bytes(length, 0);
        DecryptText(bytes.data(), bytes.data() + bytes.size());
        std::string expected;
        while (expected.size() < length) expected += kKey;
        expected.resize(length);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << length << " bytes";
    }

    std::string text = "Avis Durgan";
    Bytes plain(text.begin(), text.end());
    DecryptText(plain.data(), plain.data() + plain.size());
    EXPECT_EQ(plain, Bytes(11, 0));
}

TEST(DecryptText, AnEmptyOrReversedRangeIsLeftAlone) {
    Bytes bytes{1, 2, 3};
    DecryptText(bytes.data() + 1, bytes.data() + 1);
    DecryptText(bytes.data() + 2, bytes.data() + 1);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
}

// A logic with code length 4, two messages and a text end of 10: the count
// at byte 6, the end value at 7 and 8, the offsets at 9 to 12 and the text
// at 13 to 16, followed by bytes that belong to nothing.
Bytes SampleLogic() {
    return {0x04, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0x02, 0x0A, 0x00, 0x03, 0x00, 0x05, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x77, 0x78, 0x79};
}

// The data of `logic` after decryption, in a heap buffer of exactly
// `length` bytes so that any access outside is caught by the sanitizer.
Bytes DecryptLogic(const Bytes& logic, std::size_t length) {
    auto* data = new std::uint8_t[length == 0 ? 1 : length];
    std::copy(logic.begin(), logic.begin() + static_cast<std::ptrdiff_t>(length), data);
    DecryptLogicText(data, length);
    Bytes result(data, data + length);
    delete[] data;
    return result;
}

Bytes XorAt(Bytes bytes, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) bytes[i] ^= static_cast<std::uint8_t>(kKey[(i - begin) % 11]);
    return bytes;
}

TEST(DecryptLogicText, DecryptsOnlyTheTextAfterTheOffsets) {
    Bytes logic = SampleLogic();
    EXPECT_EQ(DecryptLogic(logic, logic.size()), XorAt(logic, 13, 17));
}

TEST(DecryptLogicText, LeavesLogicsWithoutTextAlone) {
    struct Case {
        const char* what;
        Bytes logic;
    };
    Bytes noMessages = SampleLogic();
    noMessages[6] = 0;
    Bytes endInsideOffsets = SampleLogic();
    endInsideOffsets[7] = 6;  // T + 6 is the first text byte: an empty area
    const Case cases[] = {
        {"message count 0", noMessages},
        {"text end at or before the end of the offsets", endInsideOffsets},
        {"code length beyond the data", {0xFF, 0x00, 0x01, 0x02}},
        {"message count lies just past the data", {0x02, 0x00, 0x01, 0x02}},
        {"text end value cut off", {0x00, 0x00, 0x01, 0x05}},
        {"one byte", {0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecryptLogic(c.logic, c.logic.size()), c.logic);
    }
    EXPECT_EQ(DecryptLogic({}, 0), Bytes{});
}

// A damaged logic whose text end lies past its data: the part inside is
// decrypted with the key still starting at the first text byte, nothing
// past the data is touched.
TEST(DecryptLogicText, ClipsATextAreaRunningPastTheData) {
    Bytes logic = SampleLogic();
    logic[7] = 0xFF;
    logic[8] = 0x7F;
    EXPECT_EQ(DecryptLogic(logic, logic.size()), XorAt(logic, 13, logic.size()));
    EXPECT_EQ(DecryptLogic(logic, 15), XorAt(Bytes(logic.begin(), logic.begin() + 15), 13, 15));

    // Offsets that run past the data leave no text inside it.
    Bytes manyMessages = SampleLogic();
    manyMessages[6] = 200;
    EXPECT_EQ(DecryptLogic(manyMessages, manyMessages.size()), manyMessages);
}

}  // namespace
}  // namespace zemra
