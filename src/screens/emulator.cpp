#include "screens/emulator.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" {
// The library's build flags first: they decide the layout of struct mCore
// (its debugger members), and without them every member after those is
// read at the wrong place.
#include <mgba/flags.h>
#include <mgba-util/vfs.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
}

namespace zemra::screens {

namespace {

// The core logs every odd thing a program does (unaligned reads, writes to
// read-only registers); the harness judges the program by what it shows.
void DiscardLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}

struct mLogger quietLogger = {DiscardLog, nullptr};

}  // namespace

struct Emulator::Core {
    struct mCore* core = nullptr;
    std::vector<color_t> video = std::vector<color_t>(kScreenWidth * kScreenHeight);
    // The core maps the image in place for as long as it runs. (Its own
    // copying memory file, VFileMemChunk, crashes the 0.10 core's loader on
    // some images.)
    std::vector<std::uint8_t> rom;
};

std::uint16_t Screen::colour555(int x, int y) const {
    const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
    return static_cast<std::uint16_t>((pixel[0] >> 3) | ((pixel[1] >> 3) << 5) | ((pixel[2] >> 3) << 10));
}

Emulator::Emulator(const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& save)
    : core_(std::make_unique<Core>()) {
    if (image.empty()) throw std::runtime_error("the image is empty");
    mLogSetDefaultLogger(&quietLogger);
    core_->core = mCoreCreate(mPLATFORM_GBA);
    if (!core_->core) throw std::runtime_error("the emulator core could not be created");
    struct mCore* core = core_->core;
    if (!core->init(core)) {
        core_->core = nullptr;
        throw std::runtime_error("the emulator core could not be initialised");
    }
    // A configuration with no port reads and writes no file; the core then
    // boots the cartridge directly with its built-in BIOS.
    mCoreInitConfig(core, nullptr);
    core->setVideoBuffer(core, core_->video.data(), kScreenWidth);
    core_->rom = image;
    struct VFile* rom = VFileFromConstMemory(core_->rom.data(), core_->rom.size());
    if (!rom || !core->loadROM(core, rom)) {
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
        core_->core = nullptr;
        throw std::runtime_error("the emulator core refused the image");
    }
    // The save memory lives in a copy in memory that the core owns and
    // grows to the cartridge's SRAM on its first access.
    struct VFile* saveFile = VFileMemChunk(save.empty() ? nullptr : save.data(), save.size());
    if (!saveFile || !core->loadSave(core, saveFile)) {
        if (saveFile) saveFile->close(saveFile);
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
        core_->core = nullptr;
        throw std::runtime_error("the emulator core refused the save memory");
    }
    core->reset(core);
}

Emulator::~Emulator() {
    if (!core_->core) return;
    mCoreConfigDeinit(&core_->core->config);
    core_->core->deinit(core_->core);
}

void Emulator::runFrame() {
    core_->core->runFrame(core_->core);
    ++frames_;
}

void Emulator::holdKeys(std::uint32_t mask) { core_->core->setKeys(core_->core, mask); }

Screen Emulator::screen() const {
    Screen screen;
    for (std::size_t i = 0; i < core_->video.size(); ++i) {
        // 32-bit colour: red in the low byte, then green, then blue.
        color_t colour = core_->video[i];
        screen.rgb[i * 3] = static_cast<std::uint8_t>(colour & 0xFF);
        screen.rgb[i * 3 + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
        screen.rgb[i * 3 + 2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    }
    return screen;
}

std::uint32_t Emulator::programCounter() const {
    std::uint32_t pc = 0;
    if (!core_->core->readRegister(core_->core, "pc", &pc)) throw std::runtime_error("the core has no register pc");
    return pc;
}

std::uint32_t Emulator::read32(std::uint32_t address) const { return core_->core->rawRead32(core_->core, address, -1); }

std::vector<std::uint8_t> Emulator::saveData() const {
    void* copy = nullptr;
    const std::size_t size = core_->core->savedataClone(core_->core, &copy);
    const auto* bytes = static_cast<const std::uint8_t*>(copy);
    std::vector<std::uint8_t> data(bytes, bytes + (copy ? size : 0));
    std::free(copy);  // the core's copy comes from malloc
    return data;
}

}  // namespace zemra::screens
