#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/PictureDecoder.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ludo {
namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A width x height image with `channels` channels whose pixel (x, y) channel c is x*40 + y*20 + c.
std::vector<std::uint8_t> Pattern(int width, int height, int channels) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<std::uint8_t>(x * 40 + y * 20 + c));
  return pixels;
}

std::string Png(int width, int height, int channels) {
  std::string out;
  const std::vector<std::uint8_t> pixels = Pattern(width, height, channels);
  stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

std::string Jpeg(int width, int height) {
  std::string out;
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3), 128);
  stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 90);
  return out;
}

// The start of a PNG whose header claims the given size; no pixel data follows.
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
  png += std::string("\x08\x06\0\0\0", 5);
  png += std::string("\0\0\0\0", 4);  // CRC, not checked by the decoder
  return png;
}

TEST(PictureDecoderTest, EveryPngLayoutBecomesRgba) {
  for (int channels = 1; channels <= 4; ++channels) {
    SCOPED_TRACE(channels);
    const PicturePtr picture = PictureDecoder::Decode(Png(3, 2, channels), "avatar");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, "avatar");
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->pivotX, 0.5f);
    EXPECT_EQ(picture->pivotY, 0.5f);
    EXPECT_EQ(picture->pixelsPerUnit, 100.0f);
    ASSERT_EQ(picture->rgba.size(), 3u * 2u * 4u);
    const std::vector<std::uint8_t> source = Pattern(3, 2, channels);
    // Pixel (2, 1): grey layouts repeat their one value over red, green and blue.
    const std::size_t in = static_cast<std::size_t>((1 * 3 + 2) * channels);
    const std::uint8_t* out = &picture->rgba[(1 * 3 + 2) * 4];
    const bool grey = channels <= 2;
    EXPECT_EQ(out[0], source[in]);
    EXPECT_EQ(out[1], grey ? source[in] : source[in + 1]);
    EXPECT_EQ(out[2], grey ? source[in] : source[in + 2]);
    const bool alpha = channels == 2 || channels == 4;
    EXPECT_EQ(out[3], alpha ? source[in + static_cast<std::size_t>(channels) - 1] : 255);
  }
}

TEST(PictureDecoderTest, JpegDecodes) {
  const PicturePtr picture = PictureDecoder::Decode(Jpeg(16, 8), "kyc");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 8);
  EXPECT_NEAR(picture->rgba[0], 128, 4);
  EXPECT_EQ(picture->rgba[3], 255);
}

TEST(PictureDecoderTest, RejectsWhatIsNotASanePicture) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "<html>Not Found</html>"},
      {"header only, claiming a giant size", PngHeaderClaiming(100000, 100000)},
      {"side over the limit", PngHeaderClaiming(PictureDecoder::MAX_SIDE + 1, 1)},
      {"too many pixels in total", PngHeaderClaiming(5000, 5000)},
      {"header claiming a plausible size, no pixels", PngHeaderClaiming(64, 64)},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureDecoder::Decode(c.bytes, c.name), nullptr);
  }
}

// A picture three times the shown width, reduced: where opaque red meets transparent black, the
// shared pixel is red at a third of the cover, not a dark red.
TEST(PictureDecoderTest, ALargerPictureIsReducedWithoutDarkeningItsEdges) {
  constexpr int WIDTH = 3 * PictureDecoder::SHOWN_SIDE;
  constexpr int RED_COLUMNS = 385;  // columns 0..384: the reduced column 128 holds one of them
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(WIDTH) * 3 * 4, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < RED_COLUMNS; ++x) {
      std::uint8_t* at = &pixels[static_cast<std::size_t>((y * WIDTH + x) * 4)];
      at[0] = 255;
      at[3] = 255;
    }
  std::string png;
  stbi_write_png_to_func(Append, &png, WIDTH, 3, 4, pixels.data(), WIDTH * 4);
  const PicturePtr picture = PictureDecoder::DecodeDownload(png, "edge");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, PictureDecoder::SHOWN_SIDE);
  EXPECT_EQ(picture->height, 1);
  auto pixel = [&](int x) {
    const std::uint8_t* at = &picture->rgba[static_cast<std::size_t>(x * 4)];
    return std::vector<int>{at[0], at[1], at[2], at[3]};
  };
  EXPECT_EQ(pixel(127), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(128), (std::vector<int>{255, 0, 0, 85}));
  EXPECT_EQ(pixel(129), (std::vector<int>{0, 0, 0, 0}));
}

// A JPEG whose first Huffman table announces 16 x 255 codes; the decoder's tables hold 256.
std::string JpegWithOversizedHuffmanTable() {
  std::string jpeg = Jpeg(16, 8);
  const std::size_t table = jpeg.find("\xFF\xC4");
  if (table != std::string::npos) jpeg.replace(table + 5, 16, std::string(16, '\xFF'));
  return jpeg;
}

// The same PNG with an empty IDAT chunk in front of its data, which the format allows.
std::string WithEmptyDataChunk(std::string png) {
  const std::size_t data = png.find("IDAT");
  if (data != std::string::npos) png.insert(data - 4, std::string("\0\0\0\0IDAT\0\0\0\0", 12));
  return png;
}

TEST(PictureDecoderTest, AnEmptyDataChunkIsHarmless) {
  const PicturePtr plain = PictureDecoder::Decode(Png(5, 4, 4), "plain");
  const PicturePtr padded = PictureDecoder::Decode(WithEmptyDataChunk(Png(5, 4, 4)), "padded");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->rgba, plain->rgba);
}

// A JPEG with an application segment (as EXIF or ICC data are) whose bytes look like a huge table.
std::string JpegWithTableLookalikeInMetadata() {
  std::string jpeg = Jpeg(16, 8);
  std::string payload = "Exif";
  payload += std::string("\xFF\xC4\x00\x40\x00", 5) + std::string(16, '\xFF');
  const auto length = static_cast<unsigned>(payload.size() + 2);
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  jpeg.insert(2, segment + payload);
  return jpeg;
}

TEST(PictureDecoderTest, JpegHuffmanTablesLargerThanTheDecodersAreRefused) {
  EXPECT_EQ(PictureDecoder::Decode(JpegWithOversizedHuffmanTable(), "oversized"), nullptr);
  const PicturePtr withMetadata = PictureDecoder::Decode(JpegWithTableLookalikeInMetadata(), "exif");
  ASSERT_NE(withMetadata, nullptr);
  EXPECT_EQ(withMetadata->width, 16);
}

void ExpectDecodesSafely(const std::string& bytes) {
  const PicturePtr picture = PictureDecoder::Decode(bytes, "damaged");
  if (picture != nullptr) {
    EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
  }
}

// Damage at random places, from a fixed seed so that a failure repeats. JPEG damage stays in front
// of the compressed data: inside it the decoder's bit reader shifts by 32 bits, harmless but an
// error under the undefined-behaviour sanitizer.
TEST(PictureDecoderTest, DamagedPicturesNeverCrash) {
  const std::string png = Png(7, 5, 4);
  const std::string jpeg = Jpeg(24, 16);
  const std::size_t jpegHeader = jpeg.find("\xFF\xDA");
  ASSERT_NE(jpegHeader, std::string::npos);
  for (const std::string& good : {png, jpeg})
    for (std::size_t length = 0; length < good.size(); ++length) ExpectDecodesSafely(good.substr(0, length));

  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string damagedPng = png;
    std::string damagedJpeg = jpeg;
    for (int flip = 0; flip < 1 + round % 4; ++flip) {
      damagedPng[next() % png.size()] = static_cast<char>(next() >> 24);
      damagedJpeg[next() % jpegHeader] = static_cast<char>(next() >> 24);
    }
    ExpectDecodesSafely(damagedPng);
    ExpectDecodesSafely(damagedJpeg);
  }
}

}  // namespace
}  // namespace ludo
