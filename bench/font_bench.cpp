// Making the game's font set (both fonts, as leaving a mission for the
// bridge does) with mip-mapping on and off, beside the same two fonts made
// as one texture per font: the whole 16 x 16 picture in one texture and 256
// display lists over its cells. Each round drops what the last made, as the
// game does at a mission's start and end.
//
//   font_bench [DATA_DIR] [benchmark options]
//
// DATA_DIR (default: the game's data folder of this source tree) holds
// fontsans10 and fontsans15 (.png and .dat). It needs an X display: GL
// draws with whatever driver the display offers (tools/with-xvfb.sh gives
// Mesa's software renderer).

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/Texture.h"
#include "graphics/TextureFactory.h"
#include "graphics/TexturePixels.h"

namespace {

// One font as one texture: the picture's cells drawn by 256 lists.
class OneTextureFont {
public:
    explicit OneTextureFont(const char* imageFile)
        : texture_(prepareTexturePixels(imageFile, TextureKind::ColourKeyed, Color(0.0f, 0.0f, 0.0f))) {
        listBase_ = glGenLists(256);
        for (int c = 0; c < 256; ++c) {
            const float column = static_cast<float>(c % 16) / 16.0f;
            const float row = static_cast<float>(c / 16) / 16.0f;
            glNewList(listBase_ + c, GL_COMPILE);
            texture_.bind();
            glBegin(GL_QUADS);
            glTexCoord2f(column, 1.0f - row - 0.0625f);
            glVertex2i(0, 0);
            glTexCoord2f(column + 0.0625f, 1.0f - row - 0.0625f);
            glVertex2i(32, 0);
            glTexCoord2f(column + 0.0625f, 1.0f - row);
            glVertex2i(32, 32);
            glTexCoord2f(column, 1.0f - row);
            glVertex2i(0, 32);
            glEnd();
            glEndList();
        }
    }
    ~OneTextureFont() { glDeleteLists(listBase_, 256); }

private:
    TransparentTexture texture_;
    GLuint listBase_ = 0;
};

void setMipmaps(benchmark::State& state) {
    Settings::instance()->setMipmap(state.range(0) != 0);
    state.SetLabel(state.range(0) != 0 ? "mipmaps on" : "mipmaps off");
}

// The game's font set.
void FontSetMade(benchmark::State& state) {
    setMipmaps(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontSet::getInstance());
        glFinish();
        state.PauseTiming();
        FontSet::destroy();
        freeAllTextures();
        glFinish();
        state.ResumeTiming();
    }
}

// The same two fonts, one texture each.
void OneTexturePerFont(benchmark::State& state) {
    setMipmaps(state);
    for (auto _ : state) {
        auto small = std::make_unique<OneTextureFont>("fontsans10.png");
        auto large = std::make_unique<OneTextureFont>("fontsans15.png");
        glFinish();
        state.PauseTiming();
        small.reset();
        large.reset();
        glFinish();
        state.ResumeTiming();
    }
}

BENCHMARK(FontSetMade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OneTexturePerFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    std::string data = VORANTIS_DATA_DIR;
    if (argc > 1 && argv[1][0] != '-') {
        data = argv[1];
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    if (chdir(data.c_str()) != 0) {
        std::cerr << "font_bench: cannot enter " << data << std::endl;
        return 1;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    const int window = glutCreateWindow("font bench");
    if (glewInit() != GLEW_OK) {
        std::cerr << "font_bench: no GL" << std::endl;
        return 1;
    }
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FontSet::destroy();
    freeAllTextures();
    glutDestroyWindow(window);
    return 0;
}
