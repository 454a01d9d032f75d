// The dispatch of `zemra`'s first word, in-process, so that the Windows
// build checks its own conventions too.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"

namespace zemra {
namespace {

struct Answer {
    int status;
    std::string out;
    std::string err;
};

Answer RunCommand(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    int status = RunZemra(arguments, "", out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, VersionAndHelpAnswerOnStandardOutput) {
    for (const char* version : {"--version", "-V"}) {
        Answer answer = RunCommand({version});
        EXPECT_EQ(answer.status, kExitSuccess);
        EXPECT_EQ(answer.out, "zemra " ZEMRA_PROJECT_VERSION "\n");
        EXPECT_EQ(answer.err, "");
    }
    Answer windowsHelp = RunCommand({"/?"});
#ifdef _WIN32
    EXPECT_EQ(windowsHelp.status, kExitSuccess);
    EXPECT_EQ(windowsHelp.out, kUsageText);
#else
    // Elsewhere "/?" is a path, not a request.
    EXPECT_EQ(windowsHelp.status, kExitUsage);
    EXPECT_NE(windowsHelp.err.find("unknown command"), std::string::npos);
#endif
}

}  // namespace
}  // namespace zemra
