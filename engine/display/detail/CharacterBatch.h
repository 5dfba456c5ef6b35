#pragma once
/// \class zv::CharacterBatch
/// The characters of one frame, waiting to reach the window in a single draw
/// call: for each character in the order drawn, the quad that fills its cell
/// and the quads of its glyph (one textured quad, or the solid pieces of a
/// box-drawing character), all from the one texture of the glyphs.
/// Positions are window pixels, texture coordinates texture pixels. Its
/// storage grows to the largest frame drawn and is then reused.

#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace zv {

class CharacterBatch {
  public:
    /// Room for this many characters without growing.
    void reserve(size_t characters);

    /// Where solid fills take their colour in the texture: a point inside
    /// an opaque white area. (1, 1) at first, as in a font's texture.
    void setFillTexel(sf::Vector2f texel) { fill_texel = texel; }

    /// A solid fill.
    void addFill(const sf::FloatRect& area, sf::Color color);
    /// A solid quadrilateral: corners top-left, top-right, bottom-left,
    /// bottom-right, or any order that makes the same two triangles. A
    /// rectangle that carries on the last one added, in its row and colour,
    /// lengthens it instead.
    void addSolid(const sf::Vector2f (&corners)[4], sf::Color color);
    /// A glyph: the texture area is drawn stretched over the window area.
    void addGlyph(const sf::FloatRect& area, const sf::FloatRect& texture_area, sf::Color color);

    /// Draws everything added, in order, in one call with texture (the
    /// glyph texture the areas were taken from), and starts afresh.
    void flush(sf::RenderTarget& target, const sf::Texture& texture);
    /// Forgets everything added.
    void clear();

  private:
    bool extendLast(const sf::Vector2f (&corners)[4], sf::Color color);
    void addQuad(const sf::Vector2f (&corners)[4], const sf::Vector2f (&texels)[4],
                 sf::Color color);

    std::vector<sf::Vertex> vertices;
    sf::Vector2f fill_texel = sf::Vector2f(1, 1);
};

} // namespace zv
