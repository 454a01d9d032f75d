// A uniquely named folder under the system's temp folder for one test,
// removed with everything in it when the object goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "agiread/gamespec.h"
#include "files/filepath.h"

namespace zemra::testsupport {

class TempDir {
public:
    TempDir() {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate =
                base / ("zemra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                        std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot create a temp folder");
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The folder as a GameSpec holds it: ending in one separator.
    std::string folder() const { return Utf8FromPath(path_) + kPathSeparator; }

    // Writes `bytes` to the file `name` inside the folder, replacing it.
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::path file = path_ / PathFromUtf8(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
        return file;
    }

    void remove(const std::string& name) const { std::filesystem::remove(path_ / PathFromUtf8(name)); }

private:
    std::filesystem::path path_;
};

}  // namespace zemra::testsupport
