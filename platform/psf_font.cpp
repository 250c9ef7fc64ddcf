/*
 * Loads PSF console fonts and rearranges their glyphs into 256 slots in code page 437 order. Load
 * reads the file and hands the bytes to Parse, which unpacks them if needed, reads either header
 * form, builds a map from Unicode to glyph number and fills each slot. A slot takes the font's own
 * glyph, else that of a similar character, else a drawn shape or the font's replacement glyph. Row
 * then serves single pixel rows, and SharedPcFonts keeps one loaded pair for the process.
 */
#include "platform/psf_font.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "platform/text_screen.h"

namespace miradone {

namespace {

// 4 MiB, which bounds both what Load keeps of a file and what Inflate unpacks, so a small
// compressed file cannot grow without limit.
constexpr size_t MAX_FONT_BYTES = 4u << 20;

// Used only by the native Load, hence the attribute for the web build.
[[maybe_unused]] std::string PackageFor(const std::string& path) {
  if (path.find("default8x16") != std::string::npos) return "console-data";
  if (path.find("Uni2-") != std::string::npos) return "console-setup-linux";
  return "";
}

// Reads a little-endian number; the caller makes sure that at + 3 is inside the data. The top byte
// is widened first because shifting it as an int could reach the sign bit.
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Decompresses gzip data; plain data passes through.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& data, const std::string& name) {
  // 1F 8B opens a gzip stream. Data from the native Load normally arrives unpacked already, since
  // gzread does that.
  if (data.size() < 2 || data[0] != 0x1F || data[1] != 0x8B) return data;
#ifdef __EMSCRIPTEN__
  // The web build has no zlib: its fonts are decompressed when it is built.
  throw FontError("The font " + name + " is compressed");
#else
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw FontError("Cannot decompress the font " + name);
  std::vector<uint8_t> out;
  uint8_t buffer[16384];
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  int rc;
  do {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      throw FontError("The font " + name + " is damaged (gzip data)");
    }
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    if (out.size() > MAX_FONT_BYTES) {
      inflateEnd(&z);
      throw FontError("The font " + name + " is too large");
    }
  } while (rc != Z_STREAM_END && z.avail_in > 0);
  inflateEnd(&z);
  return out;
#endif
}

// Characters a font may lack, with a stand-in to try before a drawn substitute.
char32_t StandIn(char32_t u) {
  switch (u) {
    case 0x20A7: return 'P';     // peseta
    case 0x221E: return 0x00A4;  // infinity: a ring shape
    case 0x2229: return 'n';     // intersection
    case 0x2261: return '=';     // identical to
    case 0x2310: return 0x00AC;  // reversed not
    case 0x263A: case 0x263B: return 0x25CB;
    case 0x2665: case 0x2666: case 0x2663: case 0x2660: return 0x2022;
    case 0x266A: case 0x266B: return 'd';
    case 0x2302: return '^';
    case 0x25D8: case 0x25D9: return 0x25A0;
    default: return 0;
  }
}

}  // namespace

PsfFont PsfFont::Load(const std::string& path) {
#ifdef __EMSCRIPTEN__
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError("The console font " + path + " is missing");
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() > MAX_FONT_BYTES) data.resize(MAX_FONT_BYTES);
  return Parse(data, path);
#else
  // gzopen also reads a file that is not compressed, passing its bytes through unchanged.
  gzFile gz = gzopen(path.c_str(), "rb");
  if (gz == nullptr) {
    std::string package = PackageFor(path);
    std::string message = "The console font " + path + " is missing";
    if (!package.empty()) message += "; install the Debian package " + package + " (apt-get install " + package + ")";
    throw FontError(message);
  }
  std::vector<uint8_t> data;
  uint8_t buffer[16384];
  int n;
  while ((n = gzread(gz, buffer, sizeof buffer)) > 0) {
    data.insert(data.end(), buffer, buffer + n);
    // Leaves n positive, so an oversized file is not reported as a read error below.
    if (data.size() > MAX_FONT_BYTES) break;
  }
  gzclose(gz);
  if (n < 0) throw FontError("Cannot read the console font " + path);
  return Parse(data, path);
#endif
}

PsfFont PsfFont::Parse(const std::vector<uint8_t>& raw, const std::string& name) {
  std::vector<uint8_t> d = Inflate(raw, name);
  PsfFont font;
  size_t glyphOffset = 0, bytesPerGlyph = 0, tableOffset = 0;
  int count = 0;
  bool hasTable = false, psf2 = false;
  // PSF1 has a 4-byte header and glyphs 8 pixels wide, one byte a row. With 256 glyphs of height
  // 16 the Unicode table starts at 4 + 256 * 16 = 4100.
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    int mode = d[2];
    font.height_ = d[3];
    font.width_ = 8;
    count = (mode & 0x01) ? 512 : 256;
    hasTable = (mode & 0x06) != 0;
    glyphOffset = 4;
    bytesPerGlyph = font.height_;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    psf2 = true;
    uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), length = Le32(d, 16), charSize = Le32(d, 20);
    uint32_t height = Le32(d, 24), width = Le32(d, 28);
    // A row is padded to whole bytes, so a 12 x 24 glyph must have a charSize of 24 * 2 = 48. The
    // width limit of 32 lets a row fit in one uint32_t.
    if (width == 0 || width > 32 || height == 0 || height > 64 || length == 0 || length > 65536 ||
        charSize != height * ((width + 7) / 8) || headerSize < 32)
      throw FontError("The font " + name + " has an unusable PSF2 header");
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    count = static_cast<int>(length);
    hasTable = flags & 1;
    glyphOffset = headerSize;
    bytesPerGlyph = charSize;
  } else {
    throw FontError("The file " + name + " is not a PSF console font");
  }
  // This matters for PSF1, whose height is a raw byte that has not been checked yet.
  if (font.height_ == 0 || font.height_ > 64) throw FontError("The font " + name + " has an unusable glyph height");
  tableOffset = glyphOffset + static_cast<size_t>(count) * bytesPerGlyph;
  // From here on each glyph below count lies wholly inside d, which copyGlyph relies on.
  if (tableOffset > d.size()) throw FontError("The font " + name + " is cut short");
  font.glyphCount_ = count;

  // Unicode -> glyph index.
  std::unordered_map<char32_t, int> index;
  if (hasTable) {
    size_t at = tableOffset;
    // The table has one entry for each glyph, in glyph order, listing the characters it shows.
    for (int g = 0; g < count && at < d.size(); ++g) {
      bool inSequence = false;
      if (!psf2) {
        // PSF1 entries are 16-bit little-endian values: FFFF ends the entry and FFFE starts a
        // sequence of combined characters. Sequences are skipped because they do not stand for a
        // single character. emplace keeps the first glyph listed for a character.
        while (at + 1 < d.size()) {
          char32_t u = d[at] | (d[at + 1] << 8);
          at += 2;
          if (u == 0xFFFF) break;
          if (u == 0xFFFE) inSequence = true;
          else if (!inSequence) index.emplace(u, g);
        }
      } else {
        // PSF2 entries are UTF-8, with FF and FE as the end and sequence marks, bytes that UTF-8
        // itself never uses.
        while (at < d.size()) {
          uint8_t b = d[at];
          if (b == 0xFF) { ++at; break; }
          if (b == 0xFE) { inSequence = true; ++at; continue; }
          std::string_view view(reinterpret_cast<const char*>(d.data()), d.size());
          char32_t u = DecodeUtf8(view, at);
          if (!inSequence) index.emplace(u, g);
        }
      }
    }
  }
  auto glyphFor = [&](char32_t u) -> int {
    if (hasTable) {
      auto it = index.find(u);
      return it == index.end() ? -1 : it->second;
    }
    return -1;
  };

  int rowBytes = (font.width_ + 7) / 8;
  font.rows_.assign(256 * font.height_, 0);
  auto copyGlyph = [&](int cp, int g) {
    for (int y = 0; y < font.height_; ++y) {
      uint32_t bits = 0;
      for (int k = 0; k < rowBytes; ++k) bits = (bits << 8) | d[glyphOffset + g * bytesPerGlyph + y * rowBytes + k];
      // Drops the padding on the right: a 12-pixel row is read as 16 bits and shifted by 4, which
      // leaves the leftmost pixel in bit 11.
      bits >>= rowBytes * 8 - font.width_;
      font.rows_[cp * font.height_ + y] = bits;
    }
  };
  int fallback = glyphFor(0xFFFD);
  for (int cp = 0; cp < 256; ++cp) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(cp));
    // A font without a table is taken to be in CP437 order already, so the byte is the glyph
    // number.
    int g = hasTable ? glyphFor(u) : (cp < count ? cp : -1);
    if (g >= 0) {
      copyGlyph(cp, g);
      font.present_[cp] = true;
      continue;
    }
    char32_t alt = StandIn(u);
    // present_ stays false here, so HasGlyph still tells that the glyph is borrowed.
    if (alt != 0 && (g = glyphFor(alt)) >= 0) {
      copyGlyph(cp, g);
      continue;
    }
    // Blocks and shades are drawn; anything else shows the replacement glyph or a hollow box.
    uint32_t full = (font.width_ >= 32) ? 0xFFFFFFFFu : ((1u << font.width_) - 1);
    int h = font.height_, w = font.width_;
    for (int y = 0; y < h; ++y) {
      uint32_t bits = 0;
      switch (u) {
        case 0x2588: bits = full; break;
        case 0x2580: bits = y < h / 2 ? full : 0; break;
        case 0x2584: bits = y >= h / 2 ? full : 0; break;
        // For width 8 this is F0 and the right half below is 0F. With an odd width the right half
        // gets the extra column.
        case 0x258C: bits = full & ~((1u << (w - w / 2)) - 1); break;
        case 0x2590: bits = (1u << (w - w / 2)) - 1; break;
        case 0x2591: bits = (y % 2 ? 0x88888888u : 0x22222222u) & full; break;
        case 0x2592: bits = (y % 2 ? 0xAAAAAAAAu : 0x55555555u) & full; break;
        case 0x2593: bits = (y % 2 ? 0x77777777u : 0xDDDDDDDDu) & full; break;
        // In an 8 x 16 cell this fills rows 4 to 11 with 3C.
        case 0x25A0: bits = (y >= h / 4 && y < h - h / 4) ? (full & ~1u & ~(1u << (w - 1)) & ~2u & ~(1u << (w - 2))) : 0; break;
        default:
          // Leaves the rows empty; copyGlyph fills them after the loop.
          if (fallback >= 0) break;
          if (y == 1 || y == h - 2) bits = full & ~1u & ~(1u << (w - 1));
          else if (y > 1 && y < h - 2) bits = (1u << (w - 2)) | 2u;
      }
      font.rows_[cp * h + y] = bits;
    }
    if (fallback >= 0 && u != 0x2588 && u != 0x2580 && u != 0x2584 && u != 0x258C && u != 0x2590 && u != 0x2591 &&
        u != 0x2592 && u != 0x2593 && u != 0x25A0)
      copyGlyph(cp, fallback);
  }
  return font;
}

uint32_t PsfFont::Row(uint8_t cp437, int y) const {
  if (y < 0 || y >= height_ || rows_.empty()) return 0;
  return rows_[cp437 * height_ + y];
}

PcFonts LoadPcFonts() { return PcFonts{PsfFont::Load(FONT8_PATH), PsfFont::Load(FONT16_PATH)}; }

const PcFonts* SharedPcFonts() {
  // Runs once, on the first call, and a failure is kept as well: later calls get the same null
  // pointer without trying the files again.
  static const std::unique_ptr<PcFonts> fonts = []() -> std::unique_ptr<PcFonts> {
    try {
      return std::make_unique<PcFonts>(LoadPcFonts());
    } catch (const FontError&) {
      return nullptr;
    }
  }();
  return fonts.get();
}

}  // namespace miradone
