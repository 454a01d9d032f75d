// AGI version 3 LZW compression.
//
// The expansion reads codes least significant bit first, 9 bits wide at
// the start. It takes the first code of a stream as its previous code
// without writing it out, so a stream begins with the start-over code 256,
// as Sierra's own files do. It widens its codes by one bit just before it
// stores entry 511 and entry 1023 and never goes past 11 bits; the encoder
// therefore follows the expansion's own table counter to know the width of
// every code it writes, and starts over (code 256) once all 11-bit codes
// are in use, which keeps codes from ever having to reach 12 bits.
#include <stdexcept>
#include <unordered_map>

#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

constexpr unsigned kStartOver = 256;
constexpr unsigned kEndOfData = 257;
constexpr unsigned kFirstEntry = 258;
constexpr unsigned kLastEntry = 2047;  // the highest code 11 bits can name
constexpr int kMaxWidth = 11;

class CodeWriter {
public:
    void put(unsigned code, int width) {
        if (code >= (1u << width)) throw std::logic_error("gamewriter: LZW code wider than its width");
        buffer_ |= code << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes finish() {
        if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
        return std::move(out_);
    }

private:
    Bytes out_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

// The expansion's view of the stream: its code width and the number of
// the entry it stores next. Every code it decodes stores an entry, except
// the one right after a start-over, which it writes out directly.
class ExpansionModel {
public:
    int width() const { return width_; }
    void decoded() {
        if (directPending_) {
            directPending_ = false;
            return;
        }
        if (next_ > (1 << width_) - 2 && width_ < kMaxWidth) ++width_;
        ++next_;
    }
    void startedOver() {
        width_ = 9;
        next_ = kFirstEntry;
        directPending_ = true;
    }

private:
    int width_ = 9;
    int next_ = 257;  // the first decoded code stores an entry 257 that no code names
    bool directPending_ = false;
};

}  // namespace

Bytes EncodeLzw(const Bytes& data) {
    CodeWriter out;
    ExpansionModel model;
    auto emit = [&](unsigned code) {
        out.put(code, model.width());
        model.decoded();
    };

    out.put(kStartOver, model.width());  // consumed as the first previous code

    std::unordered_map<std::uint32_t, unsigned> table;  // (prefix code << 8 | byte) -> code
    unsigned nextCode = kFirstEntry;
    if (!data.empty()) {
        unsigned current = data[0];
        for (std::size_t i = 1; i < data.size(); ++i) {
            std::uint32_t key = (current << 8) | data[i];
            auto found = table.find(key);
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            emit(current);
            if (nextCode <= kLastEntry) {
                table.emplace(key, nextCode++);
            } else {
                out.put(kStartOver, model.width());
                model.startedOver();
                table.clear();
                nextCode = kFirstEntry;
            }
            current = data[i];
        }
        emit(current);
    }
    out.put(kEndOfData, model.width());
    return out.finish();
}

}  // namespace zemra::gamewriter
