// A program started with standard input, output or error closed (`2>&-`)
// would give that descriptor to the first file it opens, its output image
// say, and its own messages would then be written into that file. Every
// program opens the closed ones on the null device before it opens
// anything else.
#pragma once

namespace zemra {

// Opens each of descriptors 0, 1 and 2 that is closed on the null device
// (/dev/null, on Windows NUL). Call first thing in main.
void OpenClosedStandardStreams();

}  // namespace zemra
