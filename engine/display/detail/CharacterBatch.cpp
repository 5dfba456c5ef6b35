#include "engine/display/detail/CharacterBatch.h"

#include <SFML/Graphics/RenderStates.hpp>

namespace zv {

namespace {

// Two triangles per quad.
constexpr size_t VERTICES_PER_QUAD = 6;
// A character is its cell's fill and its glyph.
constexpr size_t VERTICES_PER_CHARACTER = 2 * VERTICES_PER_QUAD;

} // namespace

void CharacterBatch::reserve(size_t characters) {
    vertices.reserve(characters * VERTICES_PER_CHARACTER);
}

void CharacterBatch::addFill(const sf::FloatRect& area, sf::Color color) {
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    addSolid({{area.left, area.top}, {right, area.top}, {area.left, bottom}, {right, bottom}},
             color);
}

void CharacterBatch::addSolid(const sf::Vector2f (&corners)[4], sf::Color color) {
    if (extendLast(corners, color)) return;
    addQuad(corners, {fill_texel, fill_texel, fill_texel, fill_texel}, color);
}

// A solid rectangle that carries on the last quad along its row, in its
// colour, makes that one longer: a line of box drawing or a run of blocks
// is one quad, and a software rasteriser's cost goes with the quads.
bool CharacterBatch::extendLast(const sf::Vector2f (&corners)[4], sf::Color color) {
    const std::size_t size = vertices.size();
    if (size < VERTICES_PER_QUAD) return false;
    sf::Vertex* last = &vertices[size - VERTICES_PER_QUAD];
    // The last quad's corners: top-left, top-right, bottom-left, bottom-right.
    const sf::Vertex& top_left = last[0];
    const sf::Vertex& top_right = last[1];
    const sf::Vertex& bottom_left = last[2];
    const sf::Vertex& bottom_right = last[5];
    const bool rectangle = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                           corners[0].x == corners[2].x && corners[1].x == corners[3].x;
    const bool last_solid = top_left.texCoords == fill_texel &&
                            bottom_right.texCoords == fill_texel && top_left.color == color &&
                            bottom_right.color == color;
    const bool continues = top_right.position == corners[0] &&
                           bottom_right.position == corners[2] &&
                           top_left.position.y == top_right.position.y &&
                           bottom_left.position.y == bottom_right.position.y;
    if (!rectangle || !last_solid || !continues) return false;
    // The right corners move: the second vertex, and the last two.
    last[1].position.x = corners[1].x;
    last[4].position.x = corners[1].x;
    last[5].position.x = corners[3].x;
    return true;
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
    vertices.clear();
}

void CharacterBatch::clear() {
    vertices.clear();
}

} // namespace zv
