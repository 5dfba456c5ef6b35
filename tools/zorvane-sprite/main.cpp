// zorvane-sprite: the sprite workshop. Checks sprite files as the engine
// reads them, shows them in the terminal as a game would, and converts them
// between the two formats and from REXPaint pictures.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/text/Config.h"
#include "tools/zorvane-sprite/SpriteCheck.h"
#include "tools/zorvane-sprite/SpriteConvert.h"
#include "tools/zorvane-sprite/SpriteShow.h"

namespace {

constexpr const char* USAGE =
    "Usage: zorvane-sprite check FILE...\n"
    "       zorvane-sprite show FILE...\n"
    "       zorvane-sprite convert [--to simple|sectioned] [--slowdown N] [--layers]\n"
    "                              [--nearest] IN... OUT\n"
    "  check    print every problem as FILE:LINE:COLUMN: message; exit code 1 if any\n"
    "  show     play the sprites in this terminal; n: next, p: previous, q: quit\n"
    "  convert  write IN in the other sprite format (or as --to says), or REXPaint\n"
    "           pictures (.xp) as one sprite, each picture a frame; OUT - is\n"
    "           standard output\n"
    "  --layers   each layer of a picture a frame, not each picture\n"
    "  --nearest  the nearest of the eight engine colors, not the picture's own\n"
    "  --slowdown N  steps each frame is shown\n";

// Returns 2 so that a caller can print the message and leave in one statement; the usage text
// gives 1 as check's code for problems found, so a script can tell a wrong command line from a
// faulty sprite.
int usageError(const std::string& what) {
    std::cerr << "zorvane-sprite: " << what << "\n" << USAGE;
    return 2;
}

// The engine's log into the void, unless ZORVANE_LOG names a file: the
// problems are printed here.
void startQuietLog() {
    zv::Config::getInstance().loadConfig("logfile:/dev/null,");
    zv::LogManager::getInstance().startUp();
}

// Takes the text only if strtol consumes all of it: "12x" stops at the x and an empty text moves
// end nowhere, so both fail. number is written on success alone, so a failed call leaves the
// caller's value as it was.
bool readNumber(const char* text, int& number) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The upper limit also catches overflow, since strtol then returns the largest long, and it
    // keeps the cast to int from losing anything.
    if (end == text || *end != '\0' || value < 0 || value > 1000000) return false;
    number = static_cast<int>(value);
    return true;
}

int convert(const std::vector<std::string>& args) {
    zv::tool::ConvertRequest request;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--layers") {
            request.xp.layers_as_frames = true;
        } else if (arg == "--nearest") {
            request.xp.nearest_color = true;
        } else if (arg == "--to") {
            if (!has_value || (args[i + 1] != "simple" && args[i + 1] != "sectioned"))
                return usageError("--to needs simple or sectioned");
            request.format = args[++i];
        } else if (arg == "--slowdown") {
            // has_value must be tested first, as args[i + 1] would otherwise lie past the end.
            if (!has_value || !readNumber(args[i + 1].c_str(), request.slowdown))
                return usageError("--slowdown needs a number from 0 up");
            // Steps over the number, which would otherwise be taken for a file name in the next
            // round.
            i++;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone "-" does not come here but is kept as a file name, for standard output.
            return usageError("unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() < 2) return usageError("convert needs an input and an output");
    // The last name is the output wherever the options stand: "a.xp --layers b.xp out" leaves a.xp
    // and b.xp as inputs, in that order.
    request.output = files.back();
    files.pop_back();
    request.inputs = files;
    startQuietLog();
    return zv::tool::convertSprites(request, std::cout, std::cerr);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return usageError("a command must be given");
    const std::string command = argv[1];
    // With no arguments after the command both pointers are equal and the list is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "help") {
        std::cout << USAGE;
        return 0;
    }
    if (command == "convert") return convert(args);
    // Tested before the file count, so a mistyped command is named even when no files follow it.
    if (command != "check" && command != "show")
        return usageError("unknown command '" + command + "'");
    if (args.empty()) return usageError(command + " needs at least one file");
    startQuietLog();
    if (command == "show") return zv::tool::showSprites(args, std::cerr);
    return zv::tool::checkSprites(args, std::cout);
}
