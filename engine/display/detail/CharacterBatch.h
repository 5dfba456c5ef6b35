#pragma once
/// \class zv::CharacterBatch
/// The characters of one frame, waiting to reach the window in a single draw
/// call: for each character in the order drawn, the quad that fills its cell
/// and the quad of its glyph, both textured from the font's glyph texture.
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

    /// A plain fill: texture pixel (1, 1) lies inside an opaque white square
    /// that every glyph texture of a font keeps for such fills.
    void addFill(const sf::FloatRect& area, sf::Color color);
    /// A glyph: the texture area is drawn stretched over the window area.
    void addGlyph(const sf::FloatRect& area, const sf::FloatRect& texture_area, sf::Color color);

    /// Draws everything added, in order, in one call with texture (the
    /// glyph texture the areas were taken from), and starts afresh.
    void flush(sf::RenderTarget& target, const sf::Texture& texture);
    /// Forgets everything added.
    void clear();

  private:
    std::vector<sf::Vertex> vertices;
};

} // namespace zv
