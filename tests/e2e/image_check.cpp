// Looks into screenshots for the end-to-end tests: PNG files and X window dumps (xwd, ZPixmap
// in true colour).
//
//   image_check colours FILE       "size W H", then "colour RRGGBB COUNT" for every colour used,
//                                  the most frequent first
//   image_check shows OUTER INNER  exit 0 when INNER's pixels stand unchanged at the centre of
//                                  OUTER (a window dump that shows a saved screen)
//   image_check fills OUTER INNER  exit 0 when OUTER shows INNER stretched to its largest centred
//                                  4:3 area, sharp, in black borders
//   image_check lit A B PERCENT    "lit N same M": of A's N pixels that are not black, M have the
//                                  same colour in B (of A's size); exit 0 when M >= PERCENT % of N
//   image_check holds OUTER INNER   exit 0 when INNER stands somewhere near the top left of OUTER,
//                                  each colour channel within 3 (sixel colours are percents), all
//                                  but at most one pixel in a thousand
//   image_check centred OUTER INNER LEFT TOP WIDTH HEIGHT SLACK
//                                  exit 0 when, in the area of OUTER given, INNER is shown
//                                  stretched to the largest 4:3 rectangle (to within SLACK
//                                  pixels), in the middle (to within SLACK), the rest black, each
//                                  pixel a colour of INNER near the place it stands for (all but
//                                  one in a thousand; each channel within 3); prints the
//                                  rectangle found
//   image_check count FILE RRGGBB  the number of pixels of that colour, each channel within 3
//   image_check png FILE OUT [W H]  FILE as the PNG file OUT, cut to its top left W x H pixels
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "image_check: %s\n", message.c_str());
  return false;
}

bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return Fail(path + ": " + png.message);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return Fail(path + ": " + png.message);
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.rgb.size(); ++i)
    image.rgb[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  return true;
}

uint32_t Big32(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(data[at + i]);
  return v;
}

// The colour bits of one mask scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t max = mask >> shift, value = (pixel & mask) >> shift;
  return max == 0 ? 0 : value * 255 / max;
}

bool ReadXwd(const std::string& path, const std::string& data, Image& image) {
  if (data.size() < 100) return Fail(path + ": too short for a window dump");
  auto field = [&](int n) { return Big32(data, 4 * static_cast<size_t>(n)); };
  const uint32_t headerSize = field(0), version = field(1), format = field(2), width = field(4), height = field(5),
                 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), visualClass = field(13),
                 redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
  if (version != 7 || format != 2) return Fail(path + ": not a ZPixmap window dump");
  if (visualClass != 4 && visualClass != 5) return Fail(path + ": not a true-colour window dump");
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return Fail(path + ": unsupported pixel size");
  const size_t start = size_t{headerSize} + size_t{colours} * 12;
  if (width > 10000 || height > 10000 || data.size() < start + size_t{bytesPerLine} * height)
    return Fail(path + ": truncated window dump");
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(size_t{width} * height);
  const size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + size_t{y} * bytesPerLine + x * bytes;
      uint32_t pixel = 0;
      for (size_t i = 0; i < bytes; ++i) {
        const uint32_t b = static_cast<uint8_t>(data[at + i]);
        pixel |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bytes - 1 - i));
      }
      image.rgb[size_t{y} * width + x] =
          Channel(pixel, redMask) << 16 | Channel(pixel, greenMask) << 8 | Channel(pixel, blueMask);
    }
  return true;
}

bool Read(const std::string& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return ReadPng(path, image);
  return ReadXwd(path, data, image);
}

int Colours(const std::string& path) {
  Image image;
  if (!Read(path, image)) return 2;
  std::map<uint32_t, long> counts;
  for (uint32_t c : image.rgb) ++counts[c];
  std::vector<std::pair<uint32_t, long>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::printf("size %d %d\n", image.width, image.height);
  for (auto& [colour, count] : sorted) std::printf("colour %06x %ld\n", colour, count);
  return 0;
}

int Shows(const std::string& outerPath, const std::string& innerPath) {
  Image outer, inner;
  if (!Read(outerPath, outer) || !Read(innerPath, inner)) return 2;
  if (inner.width > outer.width || inner.height > outer.height) {
    Fail(innerPath + " is larger than " + outerPath);
    return 1;
  }
  const int left = (outer.width - inner.width) / 2, top = (outer.height - inner.height) / 2;
  long differing = 0;
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x)
      if (inner.rgb[size_t(y) * inner.width + x] != outer.rgb[size_t(y + top) * outer.width + x + left]) ++differing;
  if (differing == 0) return 0;
  std::fprintf(stderr, "image_check: %ld of %d pixels of %s differ in %s\n", differing, inner.width * inner.height,
               innerPath.c_str(), outerPath.c_str());
  return 1;
}

// OUTER shows INNER stretched to the largest 4:3 area that fits, centred, in black borders, each
// pixel a colour of INNER near the place it stands for (no blend of colours: a sharp picture).
int Fills(const std::string& outerPath, const std::string& innerPath) {
  Image outer, inner;
  if (!Read(outerPath, outer) || !Read(innerPath, inner)) return 2;
  int width = outer.width, height = outer.width * 3 / 4;
  if (height > outer.height) {
    height = outer.height;
    width = outer.height * 4 / 3;
  }
  const int left = (outer.width - width) / 2, top = (outer.height - height) / 2;
  long border = 0, differing = 0;
  for (int y = 0; y < outer.height; ++y) {
    for (int x = 0; x < outer.width; ++x) {
      const uint32_t colour = outer.rgb[size_t(y) * outer.width + x];
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      const bool edge = x >= left - 1 && x <= left + width && y >= top - 1 && y <= top + height;
      if (!inside) {
        border += !edge && colour != 0;
        continue;
      }
      // The pixel of INNER this one stands for, and its neighbours.
      const int sx = int((x - left + 0.5) * inner.width / width), sy = int((y - top + 0.5) * inner.height / height);
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int ix = std::clamp(sx + dx, 0, inner.width - 1), iy = std::clamp(sy + dy, 0, inner.height - 1);
          near = inner.rgb[size_t(iy) * inner.width + ix] == colour;
        }
      differing += !near;
    }
  }
  if (border == 0 && differing == 0) return 0;
  std::fprintf(stderr, "image_check: %s does not fill %s (%dx%d at %d,%d): %ld border pixels not black, %ld of %s differ\n",
               innerPath.c_str(), outerPath.c_str(), width, height, left, top, border, differing, innerPath.c_str());
  return 1;
}

int Lit(const std::string& aPath, const std::string& bPath, double percent) {
  Image a, b;
  if (!Read(aPath, a) || !Read(bPath, b)) return 2;
  if (a.width != b.width || a.height != b.height) {
    Fail(aPath + " and " + bPath + " differ in size");
    return 1;
  }
  long lit = 0, same = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    if (a.rgb[i] == 0) continue;
    ++lit;
    if (a.rgb[i] == b.rgb[i]) ++same;
  }
  std::printf("lit %ld same %ld\n", lit, same);
  return static_cast<double>(same) >= percent / 100 * static_cast<double>(lit) ? 0 : 1;
}

int Holds(const std::string& outerPath, const std::string& innerPath) {
  Image outer, inner;
  if (!Read(outerPath, outer) || !Read(innerPath, inner)) return 2;
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 3) return false;
    return true;
  };
  auto differing = [&](int left, int top, int step) {
    long n = 0;
    for (int y = 0; y < inner.height; y += step)
      for (int x = 0; x < inner.width; x += step)
        if (!near(inner.rgb[size_t(y) * inner.width + x], outer.rgb[size_t(y + top) * outer.width + x + left])) ++n;
    return n;
  };
  // The picture's place: a window's frame and padding lie before it.
  long best = -1;
  int bestLeft = 0, bestTop = 0;
  for (int top = 0; top <= 64 && top + inner.height <= outer.height; ++top)
    for (int left = 0; left <= 64 && left + inner.width <= outer.width; ++left) {
      long n = differing(left, top, 7);
      if (best < 0 || n < best) best = n, bestLeft = left, bestTop = top;
    }
  if (best < 0) return Fail(innerPath + " does not fit into " + outerPath), 1;
  long n = differing(bestLeft, bestTop, 1);
  // A terminal may resample an image that it places at a fraction of a pixel: a few pixels of a
  // thousand may differ.
  if (n * 1000 <= static_cast<long>(inner.width) * inner.height) return 0;
  int firstX = 0, firstY = 0, lastX = 0, lastY = 0;
  bool seen = false;
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x)
      if (!near(inner.rgb[size_t(y) * inner.width + x], outer.rgb[size_t(y + bestTop) * outer.width + x + bestLeft])) {
        if (!seen) firstX = x, firstY = y, seen = true;
        lastX = x, lastY = y;
      }
  std::fprintf(stderr, "image_check: at best (%d, %d) %ld of %d pixels of %s differ in %s, from (%d, %d) to (%d, %d)\n",
               bestLeft, bestTop, n, inner.width * inner.height, innerPath.c_str(), outerPath.c_str(), firstX, firstY,
               lastX, lastY);
  return 1;
}

bool NearColour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 3) return false;
  return true;
}

int Centred(const std::string& outerPath, const std::string& innerPath, int areaLeft, int areaTop, int areaWidth,
            int areaHeight, int slack) {
  Image outer, inner;
  if (!Read(outerPath, outer) || !Read(innerPath, inner)) return 2;
  if (areaLeft < 0 || areaTop < 0 || areaWidth <= 0 || areaHeight <= 0 || areaLeft + areaWidth > outer.width ||
      areaTop + areaHeight > outer.height)
    return Fail("the area lies outside " + outerPath), 2;
  auto at = [&](int x, int y) { return outer.rgb[size_t(y + areaTop) * outer.width + x + areaLeft]; };
  // The lit pixels' bounds in both give the scale and the place of the picture on each axis.
  auto bounds = [](int width, int height, auto pixel, int box[4]) {
    box[0] = width, box[1] = height, box[2] = -1, box[3] = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != 0) box[0] = std::min(box[0], x), box[1] = std::min(box[1], y),
                              box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    return box[2] >= 0;
  };
  int shown[4], source[4];
  if (!bounds(inner.width, inner.height, [&](int x, int y) { return inner.rgb[size_t(y) * inner.width + x]; }, source))
    return Fail(innerPath + " is black"), 1;
  if (!bounds(areaWidth, areaHeight, at, shown)) return Fail("the area of " + outerPath + " is black"), 1;
  const double scaleX = double(shown[2] + 1 - shown[0]) / (source[2] + 1 - source[0]);
  const double scaleY = double(shown[3] + 1 - shown[1]) / (source[3] + 1 - source[1]);
  const double left = shown[0] - source[0] * scaleX, top = shown[1] - source[1] * scaleY;
  const double width = inner.width * scaleX, height = inner.height * scaleY;
  std::printf("picture %.0f %.0f %.0f %.0f\n", left, top, width, height);
  long differing = 0;
  const int reach = 1 + static_cast<int>(1 / std::min(scaleX, scaleY));
  for (int y = 0; y < areaHeight; ++y)
    for (int x = 0; x < areaWidth; ++x) {
      const double sx = (x + 0.5 - left) / scaleX, sy = (y + 0.5 - top) / scaleY;
      if (sx < -0.5 || sy < -0.5 || sx > inner.width + 0.5 || sy > inner.height + 0.5) {
        differing += at(x, y) != 0;  // outside the picture: black
        continue;
      }
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) {
          const int ix = std::clamp(int(sx) + dx, 0, inner.width - 1), iy = std::clamp(int(sy) + dy, 0, inner.height - 1);
          near = NearColour(inner.rgb[size_t(iy) * inner.width + ix], at(x, y));
        }
      differing += !near;
    }
  bool fine = differing * 1000 <= long(areaWidth) * areaHeight;
  if (!fine) std::fprintf(stderr, "image_check: %ld pixels of the area differ from %s\n", differing, innerPath.c_str());
  // The largest 4:3 rectangle in the middle of the area.
  const double fullWidth = std::min<double>(areaWidth, areaHeight * 4.0 / 3), fullHeight = fullWidth * 3 / 4;
  const double expected[4] = {(areaWidth - fullWidth) / 2, (areaHeight - fullHeight) / 2, fullWidth, fullHeight};
  const double found[4] = {left, top, width, height};
  const char* names[4] = {"left", "top", "width", "height"};
  for (int i = 0; i < 4; ++i)
    if (std::abs(found[i] - expected[i]) > slack) {
      std::fprintf(stderr, "image_check: the picture's %s is %.0f, not %.0f\n", names[i], found[i], expected[i]);
      fine = false;
    }
  return fine ? 0 : 1;
}

int Count(const std::string& path, const std::string& hex) {
  Image image;
  if (!Read(path, image)) return 2;
  const uint32_t want = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  long n = 0;
  for (uint32_t c : image.rgb) {
    bool near = true;
    for (int shift : {0, 8, 16})
      near &= std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((want >> shift) & 255)) <= 3;
    n += near;
  }
  std::printf("%ld\n", n);
  return 0;
}

int ToPng(const std::string& path, const std::string& out, int width, int height) {
  Image image;
  if (!Read(path, image)) return 2;
  width = width > 0 ? std::min(width, image.width) : image.width;
  height = height > 0 ? std::min(height, image.height) : image.height;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = image.rgb[size_t(y) * image.width + x];
      bytes.insert(bytes.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, out.c_str(), 0, bytes.data(), 0, nullptr)) return Fail(out + ": " + png.message), 2;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "colours") == 0) return Colours(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "shows") == 0) return Shows(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "fills") == 0) return Fills(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "lit") == 0) return Lit(argv[2], argv[3], std::atof(argv[4]));
  if (argc == 4 && std::strcmp(argv[1], "count") == 0) return Count(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "holds") == 0) return Holds(argv[2], argv[3]);
  if (argc == 9 && std::strcmp(argv[1], "centred") == 0)
    return Centred(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]),
                   std::atoi(argv[8]));
  if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "png") == 0)
    return ToPng(argv[2], argv[3], argc == 6 ? std::atoi(argv[4]) : 0, argc == 6 ? std::atoi(argv[5]) : 0);
  std::fprintf(stderr,
               "usage: image_check colours FILE | image_check shows|holds|fills OUTER INNER | image_check lit A B PERCENT\n"
               "       image_check centred OUTER INNER LEFT TOP WIDTH HEIGHT SLACK\n"
               "       image_check count FILE RRGGBB | image_check png FILE OUT [W H]\n");
  return 2;
}
