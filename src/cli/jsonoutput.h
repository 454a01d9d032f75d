// The JSON forms of `zemra inspect --json` and `zemra detect --json`, for
// scripts. Their shape is documented in zemra(1) and the README and kept
// stable: a change that would break a reader raises "format", and fields
// are only ever added. Every field is always present, null where the text
// form would say nothing (a check that was not reached, an ID that a
// version 2 game does not have).
#pragma once

#include <string>
#include <vector>

#include "cli/detect.h"
#include "cli/inspect.h"

namespace zemra {

// The shape's version, the "format" field of both documents.
constexpr int kJsonFormat = 1;

// `imageName` is the image as the user named it.
std::string InspectJson(const std::string& imageName, const ImageReport& report);

std::string DetectJson(const std::vector<FolderDetection>& folders);

}  // namespace zemra
