// The image the screens tool boots is read as every input is: a FIFO or a
// device is refused instead of hanging it, a file larger than a cartridge
// instead of filling the memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "screens/imagefile.h"
#include "support/oddfiles.h"
#include "support/tempdir.h"

namespace zemra::screens {
namespace {

std::string ReadFault(const std::filesystem::path& path) {
    try {
        ReadImageFile(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(ImageFile, RefusesWhatIsNoImageAndNeverHangs) {
    testsupport::TempDir dir;
    const auto huge = testsupport::MakeSparseFile(dir.path() / "huge.gba", 64u << 20);
    EXPECT_EQ(ReadFault(huge), "cannot read " + huge.string() + ": too large: 67108864 bytes, more than the 33554432 accepted");
    const auto fifo = testsupport::MakeFifo(dir.path() / "fifo.gba");
    EXPECT_EQ(ReadFault(fifo), "cannot read " + fifo.string() + ": not a regular file but a FIFO (named pipe)");
    EXPECT_EQ(ReadFault("/dev/zero"), "cannot read /dev/zero: not a regular file but a device");
    const auto image = dir.write("small.gba", {1, 2, 3});
    EXPECT_EQ(ReadImageFile(image), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace zemra::screens
