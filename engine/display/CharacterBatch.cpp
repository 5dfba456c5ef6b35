/*
 * Collects coloured quads as triangles in one vertex list and draws them in a single call. Fills
 * and glyphs both end in addQuad(), so one texture serves both at flush(). Quads are drawn in the
 * order they were added, so a fill must be added before the glyph that lies on it.
 */
#include "engine/display/CharacterBatch.h"

#include <SFML/Graphics/RenderStates.hpp>

namespace zv {

namespace {

// Two triangles per quad.
constexpr size_t VERTICES_PER_QUAD = 6;
// A character is its cell's fill and its glyph.
constexpr size_t VERTICES_PER_CHARACTER = 2 * VERTICES_PER_QUAD;

} // namespace

void CharacterBatch::reserve(size_t characters) {
    // Room for 12 vertices a character: 80 characters reserve 960.
    vertices.reserve(characters * VERTICES_PER_CHARACTER);
}

void CharacterBatch::addFill(const sf::FloatRect& area, sf::Color color) {
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    addSolid({{area.left, area.top}, {right, area.top}, {area.left, bottom}, {right, bottom}},
             color);
}

void CharacterBatch::addSolid(const sf::Vector2f (&corners)[4], sf::Color color) {
    // The same texel at all four corners keeps the texture coordinate constant, so no glyph shape
    // shows in the fill.
    addQuad(corners, {fill_texel, fill_texel, fill_texel, fill_texel}, color);
}

void CharacterBatch::addGlyph(const sf::FloatRect& area, const sf::FloatRect& texture_area,
                              sf::Color color) {
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    const float u2 = texture_area.left + texture_area.width;
    const float v2 = texture_area.top + texture_area.height;
    addQuad({{area.left, area.top}, {right, area.top}, {area.left, bottom}, {right, bottom}},
            {{texture_area.left, texture_area.top},
             {u2, texture_area.top},
             {texture_area.left, v2},
             {u2, v2}},
            color);
}

// Corners and texels run top left, top right, bottom left, bottom right. Corners 1 and 2 are the
// diagonal both triangles share; listed round the outline instead, the triangles would overlap and
// leave a gap.
void CharacterBatch::addQuad(const sf::Vector2f (&corners)[4], const sf::Vector2f (&texels)[4],
                             sf::Color color) {
    // Two triangles: the first three corners, then the last three.
    for (int i : {0, 1, 2, 2, 1, 3})
        vertices.emplace_back(corners[i], color, texels[i]);
}

void CharacterBatch::flush(sf::RenderTarget& target, const sf::Texture& texture) {
    if (vertices.empty()) return;
    sf::RenderStates states;
    states.texture = &texture;
    target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
    // Emptied once drawn, or the next flush() would draw these quads again.
    vertices.clear();
}

void CharacterBatch::clear() {
    vertices.clear();
}

} // namespace zv
