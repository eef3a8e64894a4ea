#include "host/PictureDecoder.h"
#include "host/PictureScaler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The decoder is compiled here, static to this file, with only the two formats we accept, so no
// other decoder code is reachable from network bytes and no symbol can clash with another copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
// Its assertions check internal consistency that damaged input can break; release builds drop
// them anyway, and a debug build must not abort on a bad download either.
#define STBI_ASSERT(condition) static_cast<void>(0)
// Zeroed memory: a damaged JPEG can make the decoder use a Huffman table it never filled, which a
// zeroed table turns into harmless zero symbols instead of reads far outside the table.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#include <stb/stb_image.h>

namespace ludo {

static_assert(STBI_MAX_DIMENSIONS == PictureDecoder::MAX_SIDE);
static_assert(PictureDecoder::MAX_BYTES <= static_cast<std::size_t>(INT_MAX));

namespace {

constexpr int RGBA_CHANNELS = 4;
constexpr std::string_view PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Reads past the end as 0, which is what the decoder itself does.
unsigned ByteAt(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  return (ByteAt(bytes, at) << 24) | (ByteAt(bytes, at + 1) << 16) | (ByteAt(bytes, at + 2) << 8) |
         ByteAt(bytes, at + 3);
}

// The Huffman tables of a DHT segment whose length field starts at `at`, read the way the decoder
// reads them. The decoder in use writes one entry per code into 256-entry arrays before it checks
// anything, so a table announcing more than 256 codes would overrun them.
bool HuffmanTablesFit(std::string_view jpeg, std::size_t at) {
  long left = static_cast<long>((ByteAt(jpeg, at) << 8) | ByteAt(jpeg, at + 1)) - 2;
  std::size_t pos = at + 2;
  while (left > 0) {
    const unsigned selector = ByteAt(jpeg, pos++);
    if ((selector >> 4) > 1 || (selector & 15) > 3) return true;  // refused by the decoder before use
    unsigned codes = 0;
    for (int length = 0; length < 16; ++length) codes += ByteAt(jpeg, pos++);
    if (codes > 256) return false;
    pos += codes;
    left -= 17 + static_cast<long>(codes);
  }
  return true;
}

// Every DHT segment the decoder could reach. Up to the first scan the segments are walked by their
// lengths, so bytes inside other segments (EXIF, ICC) are not mistaken for tables; after it, every
// marker pair FF C4 counts, because where the decoder resumes depends on the compressed data.
bool JpegTablesFit(std::string_view jpeg) {
  std::size_t pos = 2;
  while (pos < jpeg.size()) {
    if (ByteAt(jpeg, pos) != 0xFF) {
      ++pos;
      continue;
    }
    while (ByteAt(jpeg, pos) == 0xFF && pos < jpeg.size()) ++pos;
    const unsigned marker = ByteAt(jpeg, pos++);
    if (marker == 0xDA) break;
    if (marker == 0xC4 && !HuffmanTablesFit(jpeg, pos)) return false;
    const bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
    if (!standalone) pos += (ByteAt(jpeg, pos) << 8) | ByteAt(jpeg, pos + 1);
  }
  for (std::size_t i = pos; i + 1 < jpeg.size(); ++i)
    if (ByteAt(jpeg, i) == 0xFF && ByteAt(jpeg, i + 1) == 0xC4 && !HuffmanTablesFit(jpeg, i + 2)) return false;
  return true;
}

using ByteRange = std::pair<std::size_t, std::size_t>;

// Walks the chunks up to IEND and lists the empty IDAT chunks: they carry no data and make the
// decoder copy from a buffer it has not allocated yet. Nothing when a chunk claims more bytes than
// the file holds, as the decoder would reserve that much memory before noticing.
std::optional<std::vector<ByteRange>> EmptyPngDataChunks(std::string_view png) {
  constexpr std::size_t HEADER = 8;
  constexpr std::size_t CRC = 4;
  std::vector<ByteRange> empty;
  std::size_t pos = PNG_SIGNATURE.size();
  while (pos + HEADER <= png.size()) {
    const std::uint32_t length = BigEndian32(png, pos);
    if (length > png.size() - pos - HEADER) return std::nullopt;
    const std::string_view type = png.substr(pos + 4, 4);
    const std::size_t next = std::min(png.size(), pos + HEADER + length + CRC);
    if (type == "IDAT" && length == 0) empty.emplace_back(pos, next);
    if (type == "IEND") break;
    pos = next;
  }
  return empty;
}

std::string Without(std::string_view bytes, const std::vector<ByteRange>& ranges) {
  std::string kept;
  std::size_t from = 0;
  for (const auto& [start, end] : ranges) {
    kept.append(bytes.substr(from, start - from));
    from = end;
  }
  kept.append(bytes.substr(from));
  return kept;
}

// `longSide` 0 keeps the whole image.
PicturePtr DecodeChecked(std::string_view bytes, std::string name, int longSide) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return nullptr;
  if (width <= 0 || height <= 0 || width > PictureDecoder::MAX_SIDE || height > PictureDecoder::MAX_SIDE ||
      static_cast<long long>(width) * height > PictureDecoder::MAX_PIXELS)
    return nullptr;

  std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, RGBA_CHANNELS));
  if (!pixels || width <= 0 || height <= 0 || static_cast<long long>(width) * height > PictureDecoder::MAX_PIXELS)
    return nullptr;

  auto picture = std::make_shared<Picture>();
  picture->name = std::move(name);
  const PictureScaler::Size shown = PictureScaler::Fitted(width, height, longSide);
  picture->width = shown.width;
  picture->height = shown.height;
  if (shown.width == width && shown.height == height) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * RGBA_CHANNELS;
    picture->rgba.assign(pixels.get(), pixels.get() + size);
  } else {
    picture->rgba = PictureScaler::Reduce(pixels.get(), width, height, shown);
  }
  picture->pivotX = 0.5f;
  picture->pivotY = 0.5f;
  picture->pixelsPerUnit = 100.0f;
  return picture;
}

PicturePtr DecodeSafely(std::string_view bytes, std::string name, int longSide) {
  if (bytes.starts_with(PNG_SIGNATURE)) {
    const std::optional<std::vector<ByteRange>> empty = EmptyPngDataChunks(bytes);
    if (!empty) return nullptr;
    return empty->empty() ? DecodeChecked(bytes, std::move(name), longSide)
                          : DecodeChecked(Without(bytes, *empty), std::move(name), longSide);
  }
  if (bytes.starts_with("\xFF\xD8"))
    return JpegTablesFit(bytes) ? DecodeChecked(bytes, std::move(name), longSide) : nullptr;
  return nullptr;
}

}  // namespace

PicturePtr PictureDecoder::Decode(std::string_view bytes, std::string name) {
  return DecodeSafely(bytes, std::move(name), 0);
}

PicturePtr PictureDecoder::DecodeDownload(std::string_view bytes, std::string name) {
  if (bytes.size() > MAX_BYTES) return nullptr;
  return DecodeSafely(bytes, std::move(name), SHOWN_SIDE);
}

}  // namespace ludo
