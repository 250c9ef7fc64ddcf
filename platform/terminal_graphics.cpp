/*
 * Draws a paletted screen image in a terminal as sixel text, or saves it as a PNG where that
 * cannot be done. DetectSixel settles which way applies, FitToTerminal shrinks the image,
 * EncodeSixel turns the palette indices into escape text, and WriteToTerminal sends that text out.
 * SaveForNotice is the other way out and returns lines of text for the caller to show. The
 * functions share no variables, only the terminal on descriptors 0 and 1.
 */
#include "platform/terminal_graphics.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <sixel.h>

#include "platform/graphics_screen.h"

namespace miradone {

namespace {

// A steady clock keeps a change of the system time from stretching or cutting short a wait.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The reply does not end in a newline, so the terminal input must already be out of line mode for
// poll to see it in time.
bool DetectSixel() {
  const char* force = getenv("MIRADONE_SIXEL");
  if (force != nullptr) return std::strcmp(force, "1") == 0;
  // Primary device attributes: ESC [ ? class ; features c. Feature 4 after class 62..65 is sixel.
  fflush(stdout);
  const char query[] = "\033[c";
  if (write(1, query, sizeof query - 1) < 0) return false;
  std::string reply;
  // One deadline covers the whole reply: the time left is worked out again before each read, so a
  // reply arriving in pieces cannot extend the wait.
  long long deadline = NowMs() + 400;
  while (reply.find('c') == std::string::npos && reply.size() < 256) {
    long long left = deadline - NowMs();
    if (left <= 0) break;
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[64];
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  size_t start = reply.find("\033[?");
  if (start == std::string::npos) return false;
  std::vector<int> params;
  int value = 0;
  bool any = false;
  // The reply ESC [ ? 62 ; 4 ; 22 c gives 62, 4 and 22; an empty parameter is dropped.
  for (size_t i = start + 3; i < reply.size(); ++i) {
    char c = reply[i];
    if (c >= '0' && c <= '9') { value = value * 10 + (c - '0'); any = true; }
    else if (c == ';' || c == 'c') {
      if (any) params.push_back(value);
      value = 0;
      any = false;
      if (c == 'c') break;
    } else break;
  }
  bool sixel = false;
  // The search starts at index 1 because the first parameter is the class, not a feature.
  if (params.size() >= 2 && params[0] >= 62 && params[0] <= 65)
    for (size_t i = 1; i < params.size(); ++i) sixel |= params[i] == 4;
  return sixel;
}

IndexedImage FitToTerminal(const IndexedImage& image) {
  int w = image.width, h = image.height;
  winsize ws{};
  int outW = w, outH = h;
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_row > 0) {
    // In a window of 1024 x 400 pixels with 25 rows, 384 pixels of height remain, so a 640 x 480
    // image is scaled by 0.8 to 512 x 384.
    int availW = ws.ws_xpixel, availH = ws.ws_ypixel - ws.ws_ypixel / ws.ws_row;  // leave the last row
    if (availW < w || availH < h) {
      double scale = std::min(static_cast<double>(availW) / w, static_cast<double>(availH) / h);
      outW = std::max(1, static_cast<int>(w * scale));
      outH = std::max(1, static_cast<int>(h * scale));
    }
  }
  if (outW == w && outH == h) return image;
  IndexedImage out{outW, outH, std::vector<uint8_t>(static_cast<size_t>(outW) * outH, 0)};
  for (int y = 0; y < outH; ++y) {
    // Integer bounds make neighbouring boxes meet without gaps: going from 480 rows to 384, output
    // row 3 covers source rows 3 and 4.
    int y0 = y * h / outH, y1 = std::max(y0 + 1, (y + 1) * h / outH);
    for (int x = 0; x < outW; ++x) {
      int x0 = x * w / outW, x1 = std::max(x0 + 1, (x + 1) * w / outW);
      uint8_t v = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) v = std::max(v, image.pixels[yy * w + xx]);
      out.pixels[y * outW + x] = v;
    }
  }
  return out;
}

std::string EncodeSixel(const IndexedImage& image) {
  std::string data;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  // libsixel hands over its output in chunks, and priv is the string they are gathered in.
  auto writer = [](char* bytes, int size, void* priv) -> int {
    static_cast<std::string*>(priv)->append(bytes, static_cast<size_t>(size));
    return size;
  };
  if (SIXEL_FAILED(sixel_output_new(&output, writer, &data, nullptr))) return "";
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return "";
  }
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[i * 3] = static_cast<unsigned char>(PC_PALETTE[i] >> 16);
    palette[i * 3 + 1] = static_cast<unsigned char>(PC_PALETTE[i] >> 8);
    palette[i * 3 + 2] = static_cast<unsigned char>(PC_PALETTE[i]);
  }
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // sixel_encode takes a non-const pointer, hence the copy.
  std::vector<uint8_t> pixels = image.pixels;
  sixel_encode(pixels.data(), image.width, image.height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return "\033[H" + data + "\033[H";
}

void WriteToTerminal(const std::string& data) {
  fflush(stdout);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(1, data.data() + done, data.size() - done);
    // A signal can interrupt the write before any byte is sent; the same remainder is then tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace miradone

namespace miradone {

std::vector<std::string> SaveForNotice(const IndexedImage& image, int& counter, std::string& error) {
  const std::string name = NextScreenshotName(counter);
  std::error_code ec;
  // The error code overload reports a failure without throwing.
  std::filesystem::path path = std::filesystem::absolute(name, ec);
  std::vector<std::string> lines = {"This terminal cannot show the graphics screen."};
  std::string why;
  if (WritePng(path.string(), image, why)) {
    lines.push_back("It has been saved as");
    lines.push_back("  " + path.string());
  } else {
    error = why;
    lines.push_back("It could not be saved: " + why);
  }
  lines.push_back("");
  lines.push_back("Press a key to go on.");
  return lines;
}

}  // namespace miradone
