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
    addGlyph(area, sf::FloatRect(1, 1, 0, 0), color);
}

void CharacterBatch::addGlyph(const sf::FloatRect& area, const sf::FloatRect& texture_area,
                              sf::Color color) {
    const float left = area.left;
    const float top = area.top;
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    const float u1 = texture_area.left;
    const float v1 = texture_area.top;
    const float u2 = texture_area.left + texture_area.width;
    const float v2 = texture_area.top + texture_area.height;
    vertices.emplace_back(sf::Vector2f(left, top), color, sf::Vector2f(u1, v1));
    vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    vertices.emplace_back(sf::Vector2f(right, bottom), color, sf::Vector2f(u2, v2));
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
