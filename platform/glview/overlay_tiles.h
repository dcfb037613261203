#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace glview {

// A rectangle of pixels, rows counted from the top.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// How a rectangle of the picture is laid over the scene.
enum class QuadKind : std::uint8_t {
    Flat,     // one colour (`word`), blended unless it is opaque
    Opaque,   // the picture's pixels, all opaque: written without blending
    Blended,  // the picture's pixels, blended by their alpha
};

struct PictureQuad {
    PixelRect rect;
    QuadKind kind = QuadKind::Blended;
    std::uint32_t word = 0;  // a flat quad's premultiplied ARGB
    bool operator==(const PictureQuad&) const = default;
};

// The picture cut into squares of kSize pixels, each known to be
// transparent, one colour, opaque or mixed, so that the compositor blends
// only where the picture has content and samples it only where it is not one
// colour. The quads leave out exactly the transparent squares; laid over a
// scene they give the same pixels as the whole picture blended over it.
class OverlayTiles {
public:
    static constexpr int kSize = 8;

    // Forgets every square and sizes the grid for a picture of this size.
    void reset(int width, int height);
    // Looks again at the squares that hold rows [first, end) of `pixels`
    // (the whole picture, rows packed, premultiplied ARGB words).
    void update(const std::uint32_t* pixels, int first, int end);
    // The quads to draw, squares of the same kind side by side and above
    // each other joined. `filtered`: the picture is stretched over the
    // frame, so a pixel near a square's edge is sampled from its neighbour's
    // texels too; a square is then as plain only as its neighbourhood.
    std::vector<PictureQuad> quads(bool filtered) const;

private:
    struct Square {
        bool uniform = true;  // every pixel is `word`
        bool opaque = false;  // every pixel's alpha is 255
        std::uint32_t word = 0;
    };
    // What a square is drawn as; nothing for a transparent one.
    static std::optional<QuadKind> kindOf(const Square& square);
    Square look(const std::uint32_t* pixels, int column, int row) const;
    Square neighbourhood(int column, int row) const;
    const Square& at(int column, int row) const { return squares_[std::size_t(row) * columns_ + column]; }

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Square> squares_;
};

}  // namespace glview
