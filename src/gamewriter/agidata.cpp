// A stand-in for the interpreter overlay agidata.ovl. Only its version text
// matters to the tools that read it, which scan the whole file for the
// first digit-point-digits pattern; the bytes around it therefore hold no
// digits or points.
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

const Bytes kOverlayStart = {0xEB, 0x1E, 0x90, 0x00, 0x8C, 0xC8, 0x8E, 0xD8, 0xB4, 0x09, 0xCD, 0x21, 0x00, 0x00,
                             0xFF, 0xFF, 0x1A, 0x00, 0xC3, 0x00, 0x00, 0x00};
const Bytes kOverlayEnd = {0x00, 0x0D, 0x0A, 0x00, 0xFA, 0xFB, 0xCB, 0x00};

}  // namespace

Bytes EncodeAgidata(const std::string& version) {
    Bytes out = kOverlayStart;
    std::string text = "Version " + version;
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), kOverlayEnd.begin(), kOverlayEnd.end());
    return out;
}

}  // namespace zemra::gamewriter
