#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "render/sdl/SdlArtCache.h"

namespace {

using platform::SdlArtCache;

// Two pieces of art on one software renderer, with a share of rasterising per frame that holds
// one of them at the second size but not both.
class ArtCacheBudget : public ::testing::Test {
protected:
    ArtCacheBudget() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyrotor-budget-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        folder_ = pattern;
        for (const char* name : {"One", "Two"})
            std::ofstream(folder_ / (std::string(name) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                   "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
        log_.setEchoToStderr(false);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        cache_.attach(renderer_);
        cache_.setFolder(folder_);
    }
    ~ArtCacheBudget() override {
        cache_.clear();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The width of the texture each piece is drawn from this frame at `side` × `side`.
    std::pair<int, int> frame(int side) {
        const SdlArtCache::Picture* one = cache_.texture("One", side, side, false, false, true);
        const SdlArtCache::Picture* two = cache_.texture("Two", side, side, false, false, true);
        cache_.endFrame();
        return {one ? one->width : 0, two ? two->width : 0};
    }

    std::filesystem::path folder_;
    platform::Log log_;
    SdlArtCache cache_{log_, 200 * 200};
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(ArtCacheBudget, PiecesSettlingTogetherAreMadeOverSeveralFrames) {
    // Seen for the first time, both are made whatever the share.
    EXPECT_EQ(frame(300), std::make_pair(300, 300));
    // A new size is drawn stretched from the last texture for a frame ...
    EXPECT_EQ(frame(250), std::make_pair(300, 300));
    // ... then made: one 250 × 250 uses up the frame's share, the other waits a frame.
    EXPECT_EQ(frame(250), std::make_pair(250, 300));
    EXPECT_EQ(frame(250), std::make_pair(250, 250));
    // Small pieces that fit the share together settle in the same frame.
    EXPECT_EQ(frame(100), std::make_pair(250, 250));
    EXPECT_EQ(frame(100), std::make_pair(100, 100));
}

}  // namespace

namespace {

// Two pieces of one art at very different shapes in the same frame are each made at their own
// size; a piece a little larger than before (a zoom) is drawn from its own earlier texture.
TEST_F(ArtCacheBudget, OnlyATextureOfNearlyTheSameShapeStandsIn) {
    auto width = [&](int w, int h) {
        const SdlArtCache::Picture* p = cache_.texture("One", w, h, false, false, true);
        return p ? std::make_pair(p->width, p->height) : std::make_pair(0, 0);
    };
    EXPECT_EQ(width(300, 80), std::make_pair(300, 80));
    EXPECT_EQ(width(80, 300), std::make_pair(80, 300)) << "a tall panel is not a wide one";
    cache_.endFrame();
    EXPECT_EQ(width(320, 85), std::make_pair(300, 80)) << "zooming: the wide piece stands in";
    EXPECT_EQ(width(85, 320), std::make_pair(80, 300)) << "zooming: the tall piece stands in";
    EXPECT_EQ(width(150, 150), std::make_pair(150, 150)) << "no square yet: made at once";
    const SdlArtCache::Picture* mirrored = cache_.texture("One", 310, 82, true, false, true);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->width, 310) << "a mirrored picture has no unmirrored stand-in";
}

}  // namespace
