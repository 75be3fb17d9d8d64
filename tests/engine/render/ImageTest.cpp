/*
 * Checks the side limit that image loading enforces, once with a forged header that has no pixel
 * data behind it and once with a real picture under a lowered limit. Both tests write a temporary
 * file and delete it at the end.
 */
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps test processes running side by side from sharing a file.
std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("quorvel-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// A PNG signature and header chunk claiming width x height: a few bytes that would decode to gigabytes.
void WritePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    for (uint32_t v : {width, height}) {
        // PNG stores numbers high byte first: 20000 is 0x4E20 and is written as 00 00 4E 20.
        const char be[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out.write(be, 4);
    }
    const char rest[] = {8, 0, 0, 0, 0, 0, 0, 0, 0}; // 8-bit grey, then a CRC stb does not check
    out.write(rest, sizeof rest);
}

TEST(Image, HugeImagesAreRefusedFromTheHeaderBeforeDecoding) {
    std::string bomb = TempFile("bomb.png");
    WritePngHeader(bomb, 20000, 20000);
    try {
        engine::Image::LoadFile(bomb);
        FAIL() << "a 20000x20000 image loaded";
    } catch (const engine::RenderError& e) {
        EXPECT_EQ(std::string(e.what()), "The image '" + bomb + "' is 20000x20000, larger than 4096x4096.");
    }
    std::filesystem::remove(bomb);
}

TEST(Image, TheLimitIsASettingAndImagesWithinItLoad) {
    std::string file = TempFile("small.png");
    engine::Image(8, 4).WritePng(file);
    EXPECT_EQ(engine::Image::LoadFile(file).Width(), 8);
    // The 8x4 picture is now too wide although its height fits; one side over the limit is enough.
    engine::Image::SetMaxSide(6);
    EXPECT_THROW(engine::Image::LoadFile(file), engine::RenderError);
    // The limit is shared by the whole process, and the test above expects 4096 in its message, so
    // it has to be put back.
    engine::Image::SetMaxSide(4096);
    std::filesystem::remove(file);
}

} // namespace
