// `zemra render`: pictures drawn by the picture renderer the console uses,
// and views by its view decoder, written as PNG files, from a built image
// or straight from a game folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "cli/commandparser.h"
#include "cli/commands.h"
#include "cli/commandstreams.h"
#include "cli/inspect.h"
#include "cli/picturesource.h"
#include "cli/pngwrite.h"
#include "cli/viewsheet.h"
#include "files/filepath.h"
#include "files/folders.h"
#include "files/inputfile.h"
#include "files/outputfile.h"
#include "files/samefile.h"
#include "picdraw/picdraw.h"
#include "rombuild/outputname.h"

namespace zemra {

namespace {

struct RenderArguments {
    std::string source;  // an image file or a game folder
    std::string output;
    int game = 0;  // 0: not given
    int picture = -1;
    int view = -1;
    bool all = false;
    bool priority = false;
    bool quiet = false;
    bool strict = false;
};

// A whole number from `low` to `high`, written in decimal digits alone.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// The options of `zemra render`, declared in one place.
struct RenderCommandLine {
    Command command{
        "Draws pictures and views as the console does and writes them as PNG files: a picture 320 "
        "x 168 in the 16 EGA colours, a view as a sheet of its loops and cels; from a built image or "
        "straight from a game folder (with the version and ID that build would use).",
        "zemra render", kRenderSynopsis, "SOURCE - reads an image from standard input."};
    std::vector<std::string> sources;
    CommandOption output = nullptr;
    CommandOption game = nullptr;
    CommandOption picture = nullptr;
    CommandOption view = nullptr;
    CommandOption all = nullptr;
    CommandOption priority = nullptr;
    CommandOption quiet = nullptr;
    CommandOption strict = nullptr;

    RenderCommandLine() {
        command.AddArguments("SOURCE", sources, "a built image or a game folder");
        output =
            command.AddValueOption("-o,--output", "OUT",
                                   "the PNG file, or with --all the folder, to write; - writes the picture or view "
                                   "to standard output");
        game = command.AddValueOption("-g,--game", "N",
                                      "game N of the image's table, counted from 1 as inspect counts them (default 1)");
        picture = command.AddValueOption("-p,--picture", "K", "writes picture K (0 to 255) to the file OUT");
        view = command.AddValueOption("--view", "K", "writes view K (0 to 255), its loops and cels, to the file OUT");
        all = command.AddFlag("-a,--all",
                              "writes picture.NNN.png for each picture and view.NNN.png for each view into the "
                              "folder OUT");
        priority = command.AddFlag("--priority", "draws the priority screen instead of the visual one");
        quiet = command.AddFlag("-q,--quiet", "prints errors only");
        strict = command.AddFlag(
            "--strict",
            "a warning (a picture without its end code, a view cel cut short) fails the command, and no file is "
            "written");
    }
};

// The single value of an option given at most once, or a usage error.
std::string TakeOnce(CommandOption option, std::optional<std::string>& value) {
    const std::vector<std::string>& values = ValuesOf(option);
    if (values.size() > 1) return LongName(option) + " is given twice";
    if (!values.empty()) value = values[0];
    return "";
}

// Returns a usage error, or the empty text.
std::string ReadRenderArguments(const RenderCommandLine& line, RenderArguments& parsed) {
    std::optional<std::string> output, game, picture, view;
    for (std::string error : {TakeOnce(line.output, output), TakeOnce(line.game, game),
                              TakeOnce(line.picture, picture), TakeOnce(line.view, view)})
        if (!error.empty()) return error;
    if (line.sources.size() > 1) return "render takes one image or game folder";
    if (line.sources.empty()) return "render needs an image or a game folder";
    parsed.source = line.sources[0];
    if (game && !ParseNumber(*game, 1, 16, parsed.game))
        return "--game needs a game number from 1 to 16, not \"" + *game + "\"";
    if (picture && !ParseNumber(*picture, 0, 255, parsed.picture))
        return "--picture needs a picture number from 0 to 255, not \"" + *picture + "\"";
    if (view && !ParseNumber(*view, 0, 255, parsed.view))
        return "--view needs a view number from 0 to 255, not \"" + *view + "\"";
    parsed.all = CountOf(line.all) > 0;
    parsed.priority = CountOf(line.priority) > 0;
    parsed.quiet = CountOf(line.quiet) > 0;
    parsed.strict = CountOf(line.strict) > 0;
    if (parsed.all + (parsed.picture >= 0) + (parsed.view >= 0) != 1)
        return "render needs one of --picture K, --view K or --all";
    if (parsed.view >= 0 && parsed.priority) return "--priority applies to pictures, not to --view";
    if (!output) return "render needs -o OUT";
    if (output->empty()) return "-o needs a file name";
    if (parsed.all && IsStandardStream(*output)) return "--all writes a folder of files, not standard output";
    parsed.output = *output;
    return "";
}

// "picture.012.png", "view.007.png".
std::string ResourceFileName(const char* kind, int number) {
    char name[24];
    std::snprintf(name, sizeof name, "%s.%03d.png", kind, number);
    return name;
}

// The inputs of the command, which no output may overwrite: the image, or
// the files of the game folder.
struct RenderInputs {
    std::string image;
    std::vector<GameSpec> game;
};

// Why `output` must not be written, or the empty text.
std::string RefuseOwnInput(const std::string& output, const RenderInputs& inputs) {
    if (IsStandardStream(output)) return "";
    if (!inputs.image.empty() && !IsStandardStream(inputs.image) && NamesSameFile(output, inputs.image))
        return "the output " + output + " is the image " + inputs.image + " being read; name another file with -o";
    if (std::optional<GameFileClash> clash = FindGameFileClash(output, inputs.game))
        return "the output " + output + " is " + clash->file + " of the game in " + inputs.game[0].folder +
               " being read; name another file with -o";
    return "";
}

// Where the messages of a render go: none under -q, and the error stream
// when the PNG file itself goes to standard output.
struct RenderStreams {
    std::ostream& out;       // where the PNG file goes for "-"
    std::ostream& messages;  // "Wrote ..."
    std::ostream& warnings;
};

// A PNG file's bytes to `path`, or to standard output for "-".
std::string WritePng(const std::string& path, const std::vector<std::uint8_t>& bytes, std::ostream& out) {
    if (!IsStandardStream(path)) return WriteFileReplacing(path, bytes);
    const std::string problem = PrepareBinaryOutput(out);
    return problem.empty() ? WriteBinaryOutput(out, bytes) : problem;
}

// Draws one picture as the game's interpreter (major version `major`)
// does; false, with the warning told, when it ends without its end code.
bool DrawAndWarn(const std::vector<std::uint8_t>& data, int number, int major, PictureCanvas& canvas,
                 std::ostream& warnings) {
    PictureDrawResult result = DrawPicture(data.data(), data.size(), major, canvas);
    if (!result.endCodeFound)
        warnings << "zemra render: warning: picture " << number << " ends without its end code; drawn as far as "
                 << "its " << data.size() << " bytes go\n";
    return result.endCodeFound;
}

// Draws one picture and writes the screen asked for; returns the error text.
std::string RenderPicture(const std::vector<std::uint8_t>& data, int number, int major, bool priority,
                          PictureCanvas& canvas, const std::string& path, const RenderStreams& streams) {
    DrawAndWarn(data, number, major, canvas, streams.warnings);
    std::vector<std::uint8_t> bytes;
    const std::string problem = EncodePictureFile(priority ? canvas.priority : canvas.visual, bytes);
    return problem.empty() ? WritePng(path, bytes, streams.out) : problem;
}

// Draws view `number` as a sheet of its loops and cels; the cels that
// cannot be drawn whole are warned of. Returns the error text.
std::string DrawView(const std::vector<std::uint8_t>& data, int number, ViewSheet& sheet, std::ostream& warnings) {
    const std::string fault = DrawViewSheet(data, sheet);
    if (!fault.empty()) return "view " + std::to_string(number) + " cannot be drawn: " + fault;
    // The first fault tells what is wrong; a damaged record has many.
    if (!sheet.warnings.empty()) {
        warnings << "zemra render: warning: view " << number << ", " << sheet.warnings.front();
        if (sheet.warnings.size() > 1) warnings << " (and " << sheet.warnings.size() - 1 << " more)";
        warnings << "; the rest is drawn\n";
    }
    return "";
}

// Draws view `number` and writes the sheet; returns the error text.
std::string RenderView(const std::vector<std::uint8_t>& data, int number, const std::string& path,
                       const RenderStreams& streams) {
    ViewSheet sheet;
    std::string problem = DrawView(data, number, sheet, streams.warnings);
    std::vector<std::uint8_t> bytes;
    if (problem.empty()) problem = EncodeIndexedFile(sheet.width, sheet.height, sheet.pixels, kViewSheetPalette, bytes);
    return problem.empty() ? WritePng(path, bytes, streams.out) : problem;
}

// The pictures and views of the game being rendered.
struct GameRecords {
    GamePictures pictures;
    GamePictures views;
    int major = 2;
};

int CountPresent(const GamePictures& records) {
    int present = 0;
    for (const auto& data : records) present += data.has_value();
    return present;
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Under --strict a warning writes nothing: every picture and view asked
// for is drawn once before the first file is written. False, with the
// warnings told, when one gave a warning.
bool DrawsWithoutWarnings(const RenderArguments& arguments, const GameRecords& game, std::ostream& err) {
    auto canvas = std::make_unique<PictureCanvas>();
    bool clean = true;
    for (int number = 0; number < 256; ++number) {
        if (game.pictures[number] && (arguments.all || number == arguments.picture))
            clean = DrawAndWarn(*game.pictures[number], number, game.major, *canvas, err) && clean;
        if (game.views[number] && (arguments.all || number == arguments.view)) {
            ViewSheet sheet;
            // A view that cannot be drawn at all is the render's own error.
            DrawView(*game.views[number], number, sheet, err);
            clean = clean && sheet.warnings.empty();
        }
    }
    if (!clean) err << "zemra render: --strict: a warning was given, so no file was written\n";
    return clean;
}

// One picture or one view into the file OUT.
int RenderOne(const RenderArguments& arguments, const RenderInputs& inputs, const GameRecords& game,
              const RenderStreams& streams, std::ostream& err) {
    const bool view = arguments.view >= 0;
    const int number = view ? arguments.view : arguments.picture;
    const auto& data = (view ? game.views : game.pictures)[number];
    if (!data) {
        err << "zemra render: " << arguments.source << ": there is no " << (view ? "view " : "picture ") << number
            << '\n';
        return kExitFailure;
    }
    std::string error = RefuseOwnInput(arguments.output, inputs);
    if (error.empty() && view) error = RenderView(*data, number, arguments.output, streams);
    if (error.empty() && !view) {
        auto canvas = std::make_unique<PictureCanvas>();
        error = RenderPicture(*data, number, game.major, arguments.priority, *canvas, arguments.output, streams);
    }
    if (!error.empty()) {
        err << "zemra render: " << error << '\n';
        return kExitFailure;
    }
    if (view)
        streams.messages << "Wrote " << arguments.output << " (view " << number << ")\n";
    else
        streams.messages << "Wrote " << arguments.output << " (picture " << number << ", "
            << (arguments.priority ? "priority" : "visual") << " screen)\n";
    return kExitSuccess;
}

// Every picture and every view into the folder OUT. A view too damaged to
// draw is reported and the others are written; the command then fails.
int RenderAll(const RenderArguments& arguments, const RenderInputs& inputs, const GameRecords& game,
              const RenderStreams& streams, std::ostream& err) {
    const int pictures = CountPresent(game.pictures), views = CountPresent(game.views);
    if (pictures + views == 0) {
        err << "zemra render: " << arguments.source << ": the game has no pictures and no views\n";
        return kExitFailure;
    }
    std::string reason;
    if (!MakeFolders(arguments.output, reason)) {
        err << "zemra render: cannot create the folder " << arguments.output << ": " << reason << '\n';
        return kExitFailure;
    }
    const std::filesystem::path folder = PathFromUtf8(arguments.output);
    auto canvas = std::make_unique<PictureCanvas>();
    for (int number = 0; number < 256; ++number) {
        if (!game.pictures[number]) continue;
        std::string path = Utf8FromPath(folder / ResourceFileName("picture", number));
        std::string fault = RefuseOwnInput(path, inputs);
        if (fault.empty())
            fault =
                RenderPicture(*game.pictures[number], number, game.major, arguments.priority, *canvas, path, streams);
        if (!fault.empty()) {
            err << "zemra render: " << fault << '\n';
            return kExitFailure;
        }
    }
    int unwritten = 0;
    for (int number = 0; number < 256; ++number) {
        if (!game.views[number]) continue;
        std::string path = Utf8FromPath(folder / ResourceFileName("view", number));
        std::string fault = RefuseOwnInput(path, inputs);
        if (!fault.empty()) {
            err << "zemra render: " << fault << '\n';
            return kExitFailure;
        }
        fault = RenderView(*game.views[number], number, path, streams);
        if (!fault.empty()) {
            err << "zemra render: " << fault << '\n';
            ++unwritten;
        }
    }
    streams.messages << "Wrote " << Counted(pictures, "picture", "pictures") << " ("
        << (arguments.priority ? "priority" : "visual") << " screen) and "
        << Counted(views - unwritten, "view", "views") << " to " << arguments.output << '\n';
    if (unwritten) {
        err << "zemra render: " << Counted(unwritten, "view", "views") << " could not be drawn\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace

int RunRender(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    RenderCommandLine line;
    const ParsedCommandLine given = line.command.Parse(arguments);
    if (given.help) {
        out << line.command.Help();
        return kExitSuccess;
    }
    RenderArguments parsed;
    const std::string usage = given.error.empty() ? ReadRenderArguments(line, parsed) : given.error;
    if (!usage.empty()) return ReportUsageError(usage, err, kRenderSynopsis, "render");

    const bool fromFolder = IsFolder(parsed.source);
    if (fromFolder && parsed.game)
        return ReportUsageError("--game applies to an image, not to a game folder", err, kRenderSynopsis, "render");

    GameRecords game;
    RenderInputs inputs;
    std::string fault;
    if (fromFolder) {
        try {
            GameSpec read;
            fault = ReadFolderPictures(parsed.source, game.pictures, &read, &game.views);
            if (read.profile) game.major = read.profile->major;
            inputs.game.push_back(read);
        } catch (const Error& fatal) {
            err << fatal.what() << '\n';
            if (!fatal.detail().empty()) err << fatal.detail() << '\n';
            return kExitFailure;
        } catch (const std::exception& failure) {
            err << "zemra render: " << failure.what() << '\n';
            return kExitFailure;
        }
    } else {
        std::vector<std::uint8_t> image;
        std::string reason;
        if (!ReadCommandInput(parsed.source, kLargestImage, image, reason)) {
            err << "zemra render: cannot read " << parsed.source << ": " << reason << '\n';
            return kExitFailure;
        }
        fault = ReadImagePictures(image, parsed.game ? parsed.game : 1, game.pictures, &game.major, &game.views);
        inputs.image = parsed.source;
    }
    if (!fault.empty()) {
        err << "zemra render: " << parsed.source << ": " << fault << '\n';
        return kExitFailure;
    }
    if (parsed.strict && !DrawsWithoutWarnings(parsed, game, err)) return kExitFailure;
    std::ostream silent(nullptr);
    // A file on standard output leaves it to the file alone.
    const RenderStreams streams{out, parsed.quiet ? silent : IsStandardStream(parsed.output) ? err : out,
                                parsed.quiet ? silent : err};
    return parsed.all ? RenderAll(parsed, inputs, game, streams, err) : RenderOne(parsed, inputs, game, streams, err);
}

}  // namespace zemra
