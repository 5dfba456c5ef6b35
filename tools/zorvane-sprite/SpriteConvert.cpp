/*
 * Turns the inputs into one sprite in memory, then into text, and only then opens the output, so a
 * failed read or a sprite the format cannot hold leaves an existing output file as it was. Both
 * readers print their reason before they return null, which convertSprites turns into exit code 1.
 * Notes gather along the way and are printed last, once the text has been written.
 */
#include "tools/zorvane-sprite/SpriteConvert.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/resources/detail/SpriteFile.h"
#include "tools/zorvane-sprite/SpriteCheck.h"
#include "tools/zorvane-sprite/SpriteSource.h"
#include "tools/zorvane-sprite/SpriteWriter.h"

namespace zv::tool {

namespace {

// The pictures as one sprite, or null after saying why.
std::unique_ptr<Sprite> readPictures(const ConvertRequest& request, std::vector<std::string>& notes,
                                     std::ostream& err) {
    std::vector<XpPicture> pictures(request.inputs.size());
    std::string error;
    for (std::size_t i = 0; i < request.inputs.size(); i++) {
        if (readXpFile(request.inputs[i], pictures[i], error)) continue;
        err << request.inputs[i] << ": " << error << '\n';
        return nullptr;
    }
    std::unique_ptr<Sprite> sprite = spriteFromXp(pictures, request.xp, notes, error);
    if (!sprite) err << "zorvane-sprite: " << error << '\n';
    return sprite;
}

// The sprite file read as the engine reads it, or null after its problems.
std::unique_ptr<Sprite> readSprite(const std::string& input, std::ostream& err) {
    SpriteReport report;
    std::unique_ptr<Sprite> sprite = readSpriteFile(input, report);
    // The report is not printed from here: checkSprites reads the file again and prints its
    // problems in file order.
    if (!sprite) checkSprites({input}, err);
    return sprite;
}

// The sprite in the format, into text; false after saying why not.
bool write(const Sprite& sprite, const std::string& format, std::string& text,
           std::vector<std::string>& notes, std::ostream& err) {
    std::ostringstream out;
    // Any word other than "simple" gets the sectioned format, so the caller has to pass one of the
    // two.
    if (format == "simple") {
        writeSimpleSprite(sprite, out, notes);
    } else {
        std::string error;
        if (!writeSectionedSprite(sprite, out, error)) {
            err << "zorvane-sprite: " << error << '\n';
            return false;
        }
    }
    text = out.str();
    return true;
}

} // namespace

int convertSprites(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    // Needs at least one input. The first one alone decides whether all are read as pictures.
    const bool pictures = isXpFile(request.inputs.front());
    if (!pictures && request.inputs.size() > 1) {
        err << "zorvane-sprite: only REXPaint pictures make one sprite of several files\n";
        return 2;
    }
    std::string format = request.format;
    if (format.empty())
        format = pictures || !isSectionedFile(request.inputs.front()) ? "sectioned" : "simple";

    std::vector<std::string> notes;
    std::unique_ptr<Sprite> sprite =
        pictures ? readPictures(request, notes, err) : readSprite(request.inputs.front(), err);
    if (!sprite) return 1;
    // 0 is a slowdown of its own, so a negative value stands for none requested.
    if (request.slowdown >= 0) sprite->setSlowdown(request.slowdown);
    std::string text;
    if (!write(*sprite, format, text, notes, err)) return 1;

    if (request.output == "-") {
        out << text;
    } else {
        std::ofstream file(request.output, std::ios::binary | std::ios::trunc);
        // The flush brings out a write error, such as a full disk, that buffering would otherwise
        // hold back until the file closes, where nothing checks for it.
        if (!(file << text) || !file.flush()) {
            err << "zorvane-sprite: cannot write " << request.output << '\n';
            return 1;
        }
    }
    for (const std::string& note : notes)
        err << "zorvane-sprite: note: " << note << '\n';
    return 0;
}

} // namespace zv::tool
