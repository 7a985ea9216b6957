/*
 * Builds BMP pictures in memory, spoils chosen header fields and checks which ones the loaders
 * accept and what they tell the debug console about the others. bmpBytes makes the sound picture,
 * setLittleEndian or a direct byte write changes it, and writeBytes puts it on disk for the tests
 * that load by path. Those tests need a live ScratchDir first, because their paths are relative.
 * Two further tests compare turned copies with SDL_gfx's own result and check that an oversized
 * ship picture leaves its entries empty.
 */
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "ship/player_ship.h"
#include "tests/test_support.h"
#include "ui/pictures.h"

namespace {

void prepareConsole() {
    // Reset first: the console is a member of game, so a later reset would undo its set-up.
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
}

bool consoleSays(const char* text) {
    for (const auto& line : game.debugConsole.lines)
        if (strstr(line, text)) return true;
    return false;
}

// A 24-bit BMP as SDL writes it, in memory.
std::vector<uint8_t> bmpBytes(int width, int height) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 10, 20, 30));
    // A 24-bit row takes 3 bytes a pixel, padded to a multiple of 4, which never exceeds 4 bytes a
    // pixel: 41 pixels need 123 + 1 = 124 bytes, within the 164 reserved. The 1024 leave room for
    // the headers. The memory stream cannot grow, so the buffer must be large enough beforehand.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4 + 1024);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open, since its position after saving is the length of the picture.
    SDL_SaveBMP_RW(picture, out, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(picture);
    return bytes;
}

void setLittleEndian(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    // The cast to unsigned makes the shift of a negative value well defined: -4 is stored as FC FF
    // FF FF.
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void writeBytes(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* out = fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
}

}  // namespace

TEST(Pictures, TheHeaderSizeIsCheckedBeforeDecoding) {
    std::vector<uint8_t> claimsHuge = bmpBytes(4, 4);
    setLittleEndian(claimsHuge, 18, 40000);  // the width field: 40000 x 4 pixels, never allocated
    std::vector<uint8_t> claimsNegative = bmpBytes(4, 4);
    setLittleEndian(claimsNegative, 18, -4);
    std::vector<uint8_t> topDown = bmpBytes(4, 4);
    // A negative height is BMP's mark for rows stored from the top down, so this picture is valid
    // and must load with a height of 4.
    setLittleEndian(topDown, 22, -4);
    std::vector<uint8_t> tooTall = bmpBytes(4, 4);
    // Written as a subtraction because 2147483648 does not fit an int. The magnitude of this
    // height does not fit one either, so negating it would overflow.
    setLittleEndian(tooTall, 22, -2147483647 - 1);
    std::vector<uint8_t> oddDepth = bmpBytes(4, 4);
    oddDepth[28] = 0x01;  // 8193 bits a pixel: SDL_image would make a surface no blit can read
    oddDepth[29] = 0x20;
    std::vector<uint8_t> cutShort = bmpBytes(4, 4);
    // 20 bytes end inside the width field, which occupies bytes 18 to 21.
    cutShort.resize(20);
    const std::string png = "\x89PNG\r\n\x1a\n";
    // A null said means the picture must load with the given size; otherwise said is a part of the
    // expected console message and the size is not looked at.
    struct Case { const char* name; std::vector<uint8_t> bytes; int width, height; const char* said; };
    const Case cases[] = {
        {"within the bound", bmpBytes(30, 20), 30, 20, nullptr},
        {"exactly at the bound", bmpBytes(40, 30), 40, 30, nullptr},
        {"one column too wide", bmpBytes(41, 30), 0, 0, "is 41 x 30, outside 1..40 x 1..30"},
        {"one row too high", bmpBytes(40, 31), 0, 0, "is 40 x 31, outside"},
        {"a header claiming 40000 columns", claimsHuge, 0, 0, "is 40000 x 4, outside"},
        {"a negative width", claimsNegative, 0, 0, "is -4 x 4, outside"},
        {"a top-down picture", topDown, 4, 4, nullptr},
        {"the lowest height there is", tooTall, 0, 0, "outside"},
        {"a depth no BMP has", oddDepth, 0, 0, "has 8193 bits a pixel"},
        {"a header cut short", cutShort, 0, 0, "is not a BMP picture"},
        {"not a BMP at all", std::vector<uint8_t>(png.begin(), png.end()), 0, 0, "is not a BMP picture"},
        {"nothing", {}, 0, 0, "is not a BMP picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        SDL_Surface* picture = loadPictureBytes(c.bytes.data(), c.bytes.size(), "Test.bmp", 40, 30);
        if (!c.said) {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->w, c.width);
            EXPECT_EQ(picture->h, c.height);
            EXPECT_EQ(rgbAt(picture, c.width - 1, c.height - 1), 0x0A141Eu);
            SDL_FreeSurface(picture);
        } else {
            EXPECT_EQ(picture, nullptr);
            EXPECT_TRUE(consoleSays("Picture Test.bmp")) << "the picture is named";
            EXPECT_TRUE(consoleSays(c.said));
            // Does nothing for the expected null; it only releases a picture that was wrongly
            // accepted.
            SDL_FreeSurface(picture);
        }
    }
}

TEST(Pictures, AFileIsReadOnlyWhenItIsARegularFileWithinItsBound) {
    prepareConsole();
    ScratchDir dir;
    writeBytes("small.bmp", bmpBytes(8, 8));
    std::vector<uint8_t> padded = bmpBytes(8, 8);
    // The file still starts with a whole 8 x 8 picture, so its length, one byte over the limit, is
    // the only reason to refuse it.
    padded.resize(kMaxPictureBytes + 1);
    writeBytes("padded.bmp", padded);
    dir.write("folder.bmp/inside", "");
    SDL_Surface* small = loadPicture("small.bmp", 10, 10);
    ASSERT_NE(small, nullptr);
    SDL_FreeSurface(small);
    EXPECT_EQ(loadPicture("padded.bmp", 10, 10), nullptr);
    EXPECT_TRUE(consoleSays("padded.bmp is larger than"));
    EXPECT_EQ(loadPicture("folder.bmp", 10, 10), nullptr);
    EXPECT_TRUE(consoleSays("folder.bmp is not a regular file"));
    EXPECT_EQ(loadPicture("absent.bmp", 10, 10), nullptr);
    EXPECT_TRUE(consoleSays("absent.bmp cannot be opened: No such file or directory"));
}

// The turned ship and rover are made from a 32-bit copy made once: each of
// the 72 turns must come out as SDL_gfx makes it from the picture itself.
TEST(Pictures, TurningTheCopyGivesSdlGfxsOwnPixels) {
    for (const char* name : {"Explorer", "Rover"}) {
        SCOPED_TRACE(name);
        SDL_Surface* picture = IMG_Load((dataDir() + "/Ships/" + name + ".bmp").c_str());
        ASSERT_NE(picture, nullptr);
        SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
        SDL_Surface* copy = turningCopy(picture);
        ASSERT_NE(copy, nullptr);
        for (int k = 0; k < kShipImageCount; k++) {
            SCOPED_TRACE(k);
            SDL_Surface* own = rotozoomSurface(picture, k * 5, 1.0, SMOOTHING_OFF);
            SDL_Surface* ours = rotozoomSurface(copy, k * 5, 1.0, SMOOTHING_OFF);
            // The sizes must agree before the loop reads both surfaces at the same coordinates.
            ASSERT_EQ(ours->w, own->w);
            ASSERT_EQ(ours->h, own->h);
            ASSERT_EQ(ours->format->BitsPerPixel, own->format->BitsPerPixel);
            int differing = 0;
            for (int y = 0; y < own->h; y++)
                for (int x = 0; x < own->w; x++) differing += pixelAt(own, x, y) != pixelAt(ours, x, y);
            EXPECT_EQ(differing, 0) << "pixels differing";
            SDL_FreeSurface(own);
            SDL_FreeSurface(ours);
        }
        SDL_FreeSurface(copy);
        SDL_FreeSurface(picture);
    }
}

TEST(Pictures, AShipPictureLargerThanTheMainViewIsNotTurnedNorDrawn) {
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Test.txt", "S\nT\n1\n1\n0\n1,1\n1,1\n1,1\nd\n");
    writeBytes("Ships/Test.bmp", bmpBytes(kMaxViewPictureSize + 1, 4));
    writeBytes("Ships/Rover.bmp", bmpBytes(kMaxViewPictureSize, kMaxViewPictureSize));
    PlayerShip ship{};
    ShipImages images{};
    ASSERT_TRUE(loadPlayerShip(&images, &ship, "Test"));
    // Entries 0 to kShipImageCount - 1 hold the ship, the next kShipImageCount the rover. The ship
    // still loads without its picture.
    for (int k = 0; k < kShipImageCount; k++) EXPECT_EQ(images.images[k], nullptr) << k;
    EXPECT_TRUE(consoleSays("is 511 x 4, outside 1..510 x 1..510"));
    for (int k = kShipImageCount; k < 2 * kShipImageCount; k++) {
        ASSERT_NE(images.images[k], nullptr) << "a rover at the bound is turned";
        SDL_FreeSurface(images.images[k]);
    }
}
