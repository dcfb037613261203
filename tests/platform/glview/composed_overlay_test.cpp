#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/glview/compositor.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_objects.h"
#include "platform/glview/gl_view_controller.h"

namespace {

constexpr int kWidth = 256, kHeight = 192;

// A picture like the toolkit's chrome in cairo's layout (premultiplied ARGB
// words, rows from the top): text-like speckles with transparent gaps, a
// translucent bar holding an opaque button and more speckles, a flat
// translucent patch, an opaque block of one colour and an opaque gradient.
struct Chrome {
    Chrome(int w, int h) : width(w), height(h), words(std::size_t(w) * h, 0) {}
    void box(int x0, int y0, int x1, int y1, std::uint32_t word)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) at(x, y) = word;
    }
    // Pixels of random alpha (a third of them transparent) in columns of
    // "letters" with transparent columns between them.
    void speckles(int x0, int y0, int x1, int y1, unsigned seed)
    {
        std::mt19937 random(seed);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t alpha = random() % 3 == 0 ? 0 : random() % 256;
                if ((x / 5) % 3 == 2) continue;
                const std::uint32_t grey = alpha == 0 ? 0 : random() % (alpha + 1);
                at(x, y) = alpha << 24 | grey << 16 | grey << 8 | grey;
            }
        }
    }
    std::uint32_t& at(int x, int y) { return words[std::size_t(y) * width + x]; }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
    int width, height;
    std::vector<std::uint32_t> words;
};

Chrome chrome(int width, int height)
{
    Chrome c(width, height);
    const int w = width, h = height;
    c.speckles(w / 16, h / 20, w * 3 / 4, h / 5, 7);
    c.box(0, h * 3 / 4, w, h, 0x99000000);
    c.box(w / 20, h * 4 / 5, w / 5, h * 9 / 10, 0xFFFFFFFF);
    c.speckles(w / 4, h * 4 / 5, w * 9 / 10, h * 9 / 10, 11);
    c.box(w / 10, h * 2 / 5, w / 3, h / 2, 0x80402010);
    c.box(w / 2, h * 2 / 5, w * 5 / 8, h * 3 / 5, 0xFF3366CC);
    for (int y = h / 3; y < h * 2 / 3; ++y)
        for (int x = w * 3 / 4; x < w * 15 / 16; ++x) c.at(x, y) = 0xFF000000u | std::uint32_t(x * 3 % 256) << 8 | std::uint32_t(y % 256);
    return c;
}

// The picture blended over the whole frame in one quad: what the composed
// frame must equal pixel for pixel.
class WholePictureBlend {
public:
    WholePictureBlend()
    {
        program_ = glview::linkProgram(R"(
attribute vec2 position;
varying vec2 coordinate;
void main() {
    coordinate = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
})",
                                       R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 coordinate;
void main() { gl_FragColor = texture2D(picture, coordinate).bgra; })",
                                       {"position"});
        texture_ = glview::makeTexture();
    }
    ~WholePictureBlend()
    {
        glDeleteTextures(1, &texture_);
        glDeleteProgram(program_);
    }
    WholePictureBlend(const WholePictureBlend&) = delete;
    WholePictureBlend& operator=(const WholePictureBlend&) = delete;

    void draw(const Chrome& picture)
    {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.bytes());
        const GLint filter = picture.width == kWidth && picture.height == kHeight ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glUseProgram(program_);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
    }

private:
    GLuint program_ = 0;
    GLuint texture_ = 0;
};

// Compares the compositor's frame with the whole picture blended over the
// same scene, for pictures of the frame's size and stretched over it.
class ComposedOverlay : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        glview::GLViewOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        view = std::make_unique<glview::GLViewController>(options);
        ASSERT_TRUE(view->isValid()) << view->error();
        ASSERT_TRUE(view->makeCurrent());
        compositor = std::make_unique<glview::Compositor>();
        reference = std::make_unique<WholePictureBlend>();
    }
    void TearDown() override
    {
        if (view && view->makeCurrent()) {
            reference.reset();
            compositor.reset();
        }
    }
    // Blocks of sixteen colours, so that the picture blends over many.
    static void paintScene()
    {
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < 16; ++i) {
            glScissor(i % 4 * kWidth / 4, i / 4 * kHeight / 4, kWidth / 4, kHeight / 4);
            glClearColor(float(i) / 15, float(15 - i) / 15, float(i % 5) / 4, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    void expectComposedAsWholeBlend(const Chrome& picture)
    {
        compositor->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
        compositor->beginScene(kWidth, kHeight);
        paintScene();
        compositor->endScene();
        compositor->compose(kWidth, kHeight);
        const glview::PixelImage composed = view->readPixels();
        paintScene();
        reference->draw(picture);
        const glview::PixelImage expected = view->readPixels();
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (composed.at(x, y) == expected.at(x, y)) continue;
                if (differing++ == 0) {
                    const glview::Pixel c = composed.at(x, y), e = expected.at(x, y);
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": " << int(c.r) << " " << int(c.g)
                                  << " " << int(c.b) << " " << int(c.a) << " instead of " << int(e.r) << " "
                                  << int(e.g) << " " << int(e.b) << " " << int(e.a);
                }
            }
        }
        EXPECT_EQ(differing, 0) << "pixels differing";
    }

    std::unique_ptr<glview::GLViewController> view;
    std::unique_ptr<glview::Compositor> compositor;
    std::unique_ptr<WholePictureBlend> reference;
};

TEST_P(ComposedOverlay, EqualsTheWholePictureBlendedBeforeAndAfterSomeRowsChange)
{
    const auto [width, height] = GetParam();
    Chrome picture = chrome(width, height);
    expectComposedAsWholeBlend(picture);

    // Rows changed in the middle of squares: speckles cleared, a translucent
    // square made transparent, content where there was none, an opaque block
    // given one translucent pixel.
    picture.box(0, height / 20 + 3, width, height / 20 + 5, 0);
    picture.box(width / 10, height * 2 / 5 + 1, width / 3, height * 2 / 5 + 2, 0);
    picture.speckles(width / 8, height * 3 / 5 + 2, width / 2, height * 3 / 5 + 4, 13);
    picture.at(width / 2 + 3, height * 2 / 5 + 7) = 0x20101010;
    expectComposedAsWholeBlend(picture);
}

INSTANTIATE_TEST_SUITE_P(PictureSizes, ComposedOverlay,
                         ::testing::Values(std::pair{kWidth, kHeight}, std::pair{kWidth / 2, kHeight / 2},
                                           std::pair{200, 150}));

}  // namespace
