// Checks the images the art generator wrote into the build's asset folder: the manifest, the
// seamless terrain tiles, the item images against their collision shapes, the drop and the
// two-frame widgets. The PNGs are decoded here with a small inflate, so the tests need no
// image library.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- a minimal PNG reader (8-bit RGB or RGBA, not interlaced) ----------------------------

class Inflater {
 public:
  // Expects a raw deflate stream, without the zlib header. The bytes are not copied, so the buffer
  // must outlive the reader.
  Inflater(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Appends the decoded bytes to out, block after block, until a block with the last flag is done.
  // On false, out may already hold part of the data.
  bool run(std::vector<uint8_t>& out) {
    int last = 0;
    while (!last) {
      last = bits(1);
      const int type = bits(2);
      if (bad_) return false;
      if (type == 0) {
        if (!stored(out)) return false;
      } else if (type == 1) {
        Huffman lit, dist;
        // The fixed code is given by lengths alone: 8 bits for 0 to 143, 9 up to 255, 7 up to 279
        // and 8 up to 287. All 30 distance codes take 5 bits.
        std::vector<int> lengths(288);
        for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        lit.build(lengths);
        dist.build(std::vector<int>(30, 5));
        if (!codes(out, lit, dist)) return false;
      } else if (type == 2) {
        if (!dynamic(out)) return false;
      } else {
        return false;
      }
    }
    return !bad_;
  }

 private:
  // A canonical Huffman code: count[l] is the number of codes of length l, and symbol lists the
  // used symbols ordered by code length and then by value. No bit patterns are stored, since
  // decode derives them from the counts.
  struct Huffman {
    std::vector<int> count = std::vector<int>(16, 0), symbol;
    void build(const std::vector<int>& lengths) {
      std::fill(count.begin(), count.end(), 0);
      for (int l : lengths) ++count[size_t(l)];
      // Length 0 marks an unused symbol, so it must not count as a code.
      count[0] = 0;
      std::vector<int> offs(16, 0);
      // offs[l] becomes the index in symbol where codes of length l begin. Lengths {2, 1, 0, 2}
      // give offs[1] = 0 and offs[2] = 1, so symbol starts 1, 0, 3.
      for (int l = 1; l < 15; ++l) offs[size_t(l) + 1] = offs[size_t(l)] + count[size_t(l)];
      symbol.assign(lengths.size(), 0);
      for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) symbol[size_t(offs[size_t(lengths[s])]++)] = int(s);
    }
  };

  // Takes the next `need` bits, lowest bit first, and keeps the surplus of the last byte for the
  // next call. Bytes are fetched only when required, so fewer than 8 bits are ever left over. At
  // the end of the data it sets bad_ and returns 0, which looks like a valid value, so callers
  // have to test bad_. A need of 0 reads nothing and gives 0.
  int bits(int need) {
    uint32_t v = bitBuf_;
    while (bitCount_ < need) {
      if (pos_ >= size_) {
        bad_ = true;
        return 0;
      }
      v |= uint32_t(data_[pos_++]) << bitCount_;
      bitCount_ += 8;
    }
    bitBuf_ = v >> need;
    bitCount_ -= need;
    return int(v & ((1u << need) - 1));
  }

  // Reads a code one bit at a time, first bit highest. At each length, first is the smallest code
  // of that length and index the place of its symbol. With the fixed literal code, 00110000 is 24
  // after seven bits, just past the 24 codes of that length; at eight bits first is 48 and index
  // 24, so code 48 gives symbol[24], the literal 0.
  int decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= bits(1);
      const int count = h.count[size_t(len)];
      if (code - count < first) return h.symbol[size_t(index + code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
      if (bad_) break;
    }
    // No code of up to 15 bits matched, or the input ran out. bad_ stays set, so every later check
    // fails too.
    bad_ = true;
    return 0;
  }

  bool stored(std::vector<uint8_t>& out) {
    // A stored block starts on a byte boundary. Since less than one byte is ever buffered,
    // dropping the buffer discards just the padding bits.
    bitBuf_ = 0, bitCount_ = 0;
    if (pos_ + 4 > size_) return false;
    const size_t len = data_[pos_] | (data_[pos_ + 1] << 8);
    // Steps over four bytes: the two length bytes read above and the two bytes of its complement,
    // which are not compared.
    pos_ += 4;
    if (pos_ + len > size_) return false;
    out.insert(out.end(), data_ + pos_, data_ + pos_ + len);
    pos_ += len;
    return true;
  }

  // Decodes symbols until the end-of-block symbol 256. Symbols below 256 are literal bytes, and
  // higher ones begin a copy of earlier output.
  bool codes(std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist) {
    static const int kLenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int sym = decode(lit);
      if (bad_) return false;
      if (sym < 256) {
        out.push_back(uint8_t(sym));
      } else if (sym == 256) {
        return true;
      } else {
        const int li = sym - 257;
        if (li >= 29) return false;
        // Length is a base plus extra bits: symbol 265 gives li = 8, base 11 and one extra bit, so
        // 11 or 12 bytes. Distances work the same way, with code 4 meaning 5 or 6 bytes back.
        const int len = kLenBase[li] + bits(kLenExtra[li]);
        const int di = decode(dist);
        if (bad_ || di >= 30) return false;
        const size_t d = size_t(kDistBase[di] + bits(kDistExtra[di]));
        // A copy may not reach back before the first byte of the output.
        if (d > out.size()) return false;
        // The copy goes byte by byte because source and target may overlap. With d = 1 and len = 5
        // the last byte is repeated five times, each step reading what the previous one wrote.
        for (int i = 0; i < len; ++i) out.push_back(out[out.size() - d]);
      }
    }
  }

  // Reads a block that carries its own codes. A small code is read first, and it encodes the
  // lengths of the literal and distance codes as one run, which is then split at nlen.
  bool dynamic(std::vector<uint8_t>& out) {
    static const int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
    const int nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4;
    std::vector<int> lengths(19, 0);
    // The 3-bit lengths arrive in the order of kOrder; entries beyond ncode stay 0 and are unused.
    for (int i = 0; i < ncode; ++i) lengths[size_t(kOrder[i])] = bits(3);
    Huffman lencode;
    lencode.build(lengths);
    std::vector<int> all;
    while (int(all.size()) < nlen + ndist) {
      const int sym = decode(lencode);
      if (bad_) return false;
      if (sym < 16) {
        all.push_back(sym);
      } else {
        // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
        // writes 11 to 138. A repeat may run across the border between the two codes, which is why
        // both share one vector.
        int rep = 0, val = 0;
        if (sym == 16) {
          if (all.empty()) return false;
          val = all.back(), rep = 3 + bits(2);
        } else if (sym == 17) {
          rep = 3 + bits(3);
        } else {
          rep = 11 + bits(7);
        }
        all.insert(all.end(), size_t(rep), val);
      }
    }
    // The last repeat can overshoot the announced total, and such a block is rejected.
    if (int(all.size()) != nlen + ndist) return false;
    Huffman lit, dist;
    lit.build(std::vector<int>(all.begin(), all.begin() + nlen));
    dist.build(std::vector<int>(all.begin() + nlen, all.end()));
    return codes(out, lit, dist);
  }

  const uint8_t* data_;
  size_t size_, pos_ = 0;
  uint32_t bitBuf_ = 0;
  int bitCount_ = 0;
  bool bad_ = false;
};

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> px;  // RGBA, straight alpha, top row first
  // No bounds check: x must lie in 0 to width - 1 and y in 0 to height - 1.
  const uint8_t* at(int x, int y) const { return &px[(size_t(y) * width + x) * 4]; }
  int alpha(int x, int y) const { return at(x, y)[3]; }
};

// Big-endian, as PNG stores its integers. The first byte is widened to unsigned before the shift,
// so a value of 128 or more does not land in a sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The first `limit` bytes of a file (all of it by default).
std::vector<uint8_t> readFile(const std::string& path, size_t limit = SIZE_MAX) {
  // Opening at the end lets tellg report the file size. A file that cannot be opened gives an
  // empty vector, which the PNG readers reject by their size checks.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return {};
  std::vector<uint8_t> b(std::min(size_t(f.tellg()), limit));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
  return b;
}

// Reads the header only, without decoding pixels: 8 signature bytes, then the 4-byte length and
// 4-byte type of the first chunk, which puts the width at offset 16 and the height at 20.
bool pngSize(const std::string& path, int& w, int& h) {
  const auto b = readFile(path, 24);
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  w = int(be32(&b[16])), h = int(be32(&b[20]));
  return true;
}

// Collects the compressed chunks, inflates them in one go and undoes the row filters. The result
// always has four channels. On false, img may already carry a size without any pixels.
bool readPng(const std::string& path, Rgba& img) {
  const auto b = readFile(path);
  if (b.size() < 33 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  size_t pos = 8;
  int depth = 0, colour = 0, interlace = 0;
  std::vector<uint8_t> z;
  // Each chunk takes 12 bytes besides its data: length, type and checksum. The checksum is
  // skipped.
  while (pos + 12 <= b.size()) {
    const uint32_t len = be32(&b[pos]);
    const std::string type(b.begin() + long(pos) + 4, b.begin() + long(pos) + 8);
    const uint8_t* d = &b[pos + 8];
    if (pos + 12 + len > b.size()) return false;
    if (type == "IHDR") {
      img.width = int(be32(d)), img.height = int(be32(d + 4));
      depth = d[8], colour = d[9], interlace = d[12];
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at arbitrary places, so the
      // parts are joined before inflating.
      z.insert(z.end(), d, d + len);
    }
    pos += 12 + len;
  }
  if (depth != 8 || interlace != 0 || (colour != 6 && colour != 2) || z.size() < 2) return false;
  std::vector<uint8_t> raw;
  // Skips the two-byte zlib header, since Inflater wants raw deflate data. The size test above
  // keeps this subtraction from wrapping.
  if (!Inflater(z.data() + 2, z.size() - 2).run(raw)) return false;
  const int bpp = colour == 6 ? 4 : 3;
  const size_t rowBytes = size_t(img.width) * bpp;
  // Every row is preceded by one filter byte, hence rowBytes + 1.
  if (raw.size() < (rowBytes + 1) * img.height) return false;
  // The row above the first one counts as all zeros.
  std::vector<uint8_t> prev(rowBytes, 0), row(rowBytes);
  // Filling with 255 makes RGB images opaque, because the copy below writes only bpp channels.
  img.px.assign(size_t(img.width) * img.height * 4, 255);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* src = &raw[y * (rowBytes + 1)];
    const int filter = src[0];
    for (size_t i = 0; i < rowBytes; ++i) {
      // a is the same channel of the pixel to the left and c that of the pixel above it; both are
      // 0 for the first pixel of a row. They must come from decoded rows, not from src.
      const int a = i >= size_t(bpp) ? row[i - bpp] : 0, up = prev[i];
      const int c = i >= size_t(bpp) ? prev[i - bpp] : 0;
      int p = src[i + 1];
      if (filter == 1)
        p += a;
      else if (filter == 2)
        p += up;
      else if (filter == 3)
        p += (a + up) / 2;
      else if (filter == 4) {
        // Picks the neighbour closest to a + up - c, with ties going to a, then up, then c. For a
        // = 10, up = 20 and c = 10 the estimate is 20, so up is taken.
        const int e = a + up - c, pa = std::abs(e - a), pb = std::abs(e - up), pc = std::abs(e - c);
        p += (pa <= pb && pa <= pc) ? a : pb <= pc ? up : c;
      }
      // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
      row[i] = uint8_t(p);
    }
    for (int x = 0; x < img.width; ++x)
      for (int k = 0; k < bpp; ++k)
        img.px[(size_t(y) * img.width + x) * 4 + k] = row[size_t(x) * bpp + k];
    // The finished row becomes the one above for the next pass. The old buffer can be reused as it
    // is, because each byte is written before it is read.
    std::swap(prev, row);
  }
  return true;
}

// ---- the manifest ---------------------------------------------------------------------

struct Sprite {
  std::string file;
  int frames = 0;
  // The origin is in units, not pixels; the pixel position is this times density.
  double ox = 0, oy = 0;
  int density = 1;  ///< pixels a unit
};

std::string asset(const std::string& file) { return std::string(TESSALY_ASSET_DIR) + "/" + file; }

// Parses one sprite a line: name, file, frames, origin x, origin y and an optional density. Lines
// lacking one of the first five fields are skipped. When a name occurs twice the later line wins,
// and the name is reported if the caller passed a list.
std::map<std::string, Sprite> readManifest(std::vector<std::string>* duplicates = nullptr) {
  std::map<std::string, Sprite> out;
  std::ifstream f(asset("sprites.txt"));
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string name;
    Sprite s;
    if (!(in >> name >> s.file >> s.frames >> s.ox >> s.oy)) continue;
    // Without a readable sixth field the density is 1.
    if (!(in >> s.density)) s.density = 1;
    if (out.count(name) && duplicates) duplicates->push_back(name);
    out[name] = s;
  }
  return out;
}

// The manifest is read once for the whole suite and shared by its tests, which only look things up
// in it.
class GeneratedImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { manifest_ = new std::map<std::string, Sprite>(readManifest()); }
  static void TearDownTestSuite() { delete manifest_; }

  // Loads a named image; fails the test when it is missing or unreadable.
  static Rgba load(const std::string& name, Sprite* sprite = nullptr) {
    Rgba img;
    auto it = manifest_->find(name);
    if (it == manifest_->end()) {
      // ADD_FAILURE records the failure without leaving the function, as ASSERT macros cannot be
      // used in one that returns a value. The caller then gets an image of width 0, so it should
      // assert the size before touching pixels.
      ADD_FAILURE() << name << " is not in the manifest";
      return img;
    }
    if (sprite) *sprite = it->second;
    EXPECT_TRUE(readPng(asset(it->second.file), img)) << it->second.file;
    return img;
  }
  static std::map<std::string, Sprite>* manifest_;
};
std::map<std::string, Sprite>* GeneratedImages::manifest_ = nullptr;

const char* const kCommands[] = {"StartStop",        "Delete",  "Cut",     "HideView", "Undo",
                                 "Return2LastLayer", "Home",    "Restart", "Sound",    "Graphics",
                                 "Waveshader",       "RateApp", "Imprint", "Feedback"};
const char* const kTextures[] = {"tex_72", "tex_73", "tex_74", "tex_76", "tex_77", "tex_78"};

TEST_F(GeneratedImages, ManifestNamesEveryImageTheGameAsksFor) {
  std::vector<std::string> duplicates;
  const auto all = readManifest(&duplicates);
  // front() is evaluated only if the expectation fails, when the list has at least one entry.
  EXPECT_TRUE(duplicates.empty()) << duplicates.front();

  // name -> frames, and the frame size where it is fixed (0 = free).
  struct Want {
    std::string name;
    int frames, w, h;
  };
  std::vector<Want> want = {{"spr_button", 2, 0, 0},         {"spr_button_menu", 2, 0, 0},
                            {"spr_button_square", 2, 0, 0},  {"spr_checkbox", 2, 0, 0},
                            {"spr_slider_track", 1, 0, 0},   {"spr_knob", 1, 0, 0},
                            {"spr_water_icons", 5, 0, 0},    {"spr_drop", 1, 32, 32},
                            {"spr_alert", 1, 0, 0},          {"spr_menu_bg", 1, 1600, 900},
                            {"spr_world_bg", 1, 1600, 900},  {"spr_item_button", 2, 0, 0},
                            {"spr_state_mover", 1, 0, 0},    {"spr_state_rotator", 1, 0, 0},
                            {"spr_state_destroyer", 1, 0, 0}};
  for (const char* t : kTextures) want.push_back({t, 1, 256, 256});
  for (const char* c : kCommands) want.push_back({std::string("spr_cmd_") + c, 2, 0, 0});
  for (const char* i : {"box1", "box2", "box3", "triangle1", "triangle2", "circle", "boat", "bob"})
    want.push_back({std::string("spr_item_") + i, 1, 0, 0});

  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    auto it = all.find(w.name);
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->second.frames, w.frames);
    int pw = 0, ph = 0;
    ASSERT_TRUE(pngSize(asset(it->second.file), pw, ph));
    // Frames lie side by side, so the file is frames times as wide as one frame. The comparison is
    // in file pixels and ignores density.
    if (w.w) {
      EXPECT_EQ(pw, w.w * w.frames);
    }
    if (w.h) {
      EXPECT_EQ(ph, w.h);
    }
  }
  // Every line names a readable strip of whole frames with its origin inside a frame.
  for (const auto& [name, s] : all) {
    SCOPED_TRACE(name);
    int pw = 0, ph = 0;
    ASSERT_TRUE(pngSize(asset(s.file), pw, ph));
    ASSERT_GT(s.frames, 0);
    ASSERT_GE(s.density, 1);
    // Frame borders must fall on whole units: two frames at density 2 need a width divisible by 4.
    EXPECT_EQ(pw % (s.frames * s.density), 0);
    EXPECT_EQ(ph % s.density, 0);
    EXPECT_GE(s.ox, 0);
    // Brings the limit to units: a 400-pixel strip of two frames at density 2 allows an origin up
    // to 100, the right edge included.
    EXPECT_LE(s.ox, pw / s.frames / s.density);
    EXPECT_GE(s.oy, 0);
    EXPECT_LE(s.oy, ph / s.density);
  }
}

// Mean absolute colour difference between column (or row) a and b.
double lineDiff(const Rgba& t, int a, int b, bool columns) {
  double sum = 0;
  const int n = columns ? t.height : t.width;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = columns ? t.at(a, i) : t.at(i, a);
    const uint8_t* q = columns ? t.at(b, i) : t.at(i, b);
    for (int k = 0; k < 3; ++k) sum += std::abs(int(p[k]) - int(q[k]));
  }
  // Averages over n pixels and three colour channels, so the result runs from 0 to 255 whatever
  // the line length. Alpha is left out.
  return sum / (3.0 * n);
}

TEST_F(GeneratedImages, TerrainTilesAreOpaqueSeamlessAndDistinct) {
  std::vector<std::array<double, 3>> means;
  for (const char* name : kTextures) {
    SCOPED_TRACE(name);
    const Rgba t = load(name);
    ASSERT_EQ(t.width, 256);
    ASSERT_EQ(t.height, 256);
    std::array<double, 3> mean{};
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        ASSERT_EQ(t.alpha(x, y), 255);
        // 65536 is 256 * 256, the pixel count asserted above, so the sums end up as averages.
        for (int k = 0; k < 3; ++k) mean[size_t(k)] += t.at(x, y)[k] / 65536.0;
      }
    means.push_back(mean);
    // Across the wrap the tile must change no more than it does between some pair of
    // neighbouring lines inside it: the right edge continues into the left, bottom into top.
    for (bool columns : {true, false}) {
      double worstInside = 0;
      for (int i = 0; i + 1 < 256; ++i)
        worstInside = std::max(worstInside, lineDiff(t, i, i + 1, columns));
      EXPECT_LE(lineDiff(t, 255, 0, columns), worstInside) << (columns ? "columns" : "rows");
    }
  }
  // Distinct at a glance: no two tiles share their average colour.
  for (size_t a = 0; a < means.size(); ++a)
    for (size_t b = a + 1; b < means.size(); ++b) {
      double d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(means[a][size_t(k)] - means[b][size_t(k)]);
      // The differences of the three channels are added up: tiles 11 apart in each channel reach
      // 33 and pass, while 10 apart gives exactly 30 and fails.
      EXPECT_GT(d, 30) << kTextures[a] << " vs " << kTextures[b];
    }
}

// ---- items against their collision shapes ------------------------------------------------

using Poly = std::vector<std::pair<double, double>>;
// An outline in body coordinates, with the sprite's origin at (0, 0) and y pointing down like the
// image rows. It is either a circle with a positive radius and no pieces, or a union of polygons
// with radius 0.
struct Shape {
  std::string name;
  std::vector<Poly> pieces;
  double radius;
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> s = {
      {"box1", {{{-60, -60}, {60, -60}, {60, 60}, {-60, 60}}}, 0},
      {"box2", {{{-190, -46}, {189, -47}, {189, 44}, {-191, 44}}}, 0},
      {"box3", {{{60, -125}, {60, 124}, {-62, 123}, {-61, -125}}}, 0},
      {"triangle1", {{{117, -2}, {-123, 93}, {-123, -92}}}, 0},
      {"triangle2", {{{-1, -62}, {121, 60}, {-124, 61}}}, 0},
      {"circle", {}, 64},
      {"boat",
       {{{-35, -69}, {-30, -54}, {-52, -35}, {-111, -72}},
        {{-111, -72}, {-52, -35}, {-54, 9}, {-113, -16}, {-124, -58}},
        {{33, 22}, {35, -4}, {95, -9}, {118, 3}, {119, 24}},
        {{-150, -21}, {-113, -16}, {-54, 9}, {-166, 8}},
        {{-173, -30}, {-152, -49}, {-150, -21}, {-166, 8}},
        {{119, 24}, {148, 22}, {155, 39}},
        {{33, 22}, {119, 24}, {155, 39}},
        {{-166, 8}, {-54, 9}, {33, 22}},
        {{-166, 8}, {33, 22}, {155, 39}, {142, 44}, {-152, 53}},
        {{-152, 53}, {142, 44}, {142, 58}, {113, 74}, {-62, 139}, {-108, 121}, {-139, 86}},
        {{-62, 139}, {113, 74}, {100, 88}},
        {{-62, 139}, {100, 88}, {92, 101}},
        {{116, 141}, {-62, 139}, {92, 101}, {116, 105}}},
       0},
      {"bob",
       {{{-4, 38}, {-9, 60}, {-30, 60}, {-16, 30}},
        {{31, 60}, {10, 60}, {6, 40}, {19, 40}},
        {{6, 40}, {-4, 38}, {-16, 30}, {-24, 20}, {30, 5}, {28, 21}, {19, 40}},
        {{30, 5}, {-24, 20}, {-27, 6}, {-22, -5}, {-6, -18}, {10, -18}, {20, -10}},
        {{17, -28}, {10, -18}, {-6, -18}, {-18, -31}},
        {{22, -35}, {17, -28}, {-18, -31}, {-23, -45}, {-18, -65}, {23, -54}, {24, -42}},
        {{21, -65}, {23, -54}, {-18, -65}, {-11, -79}, {12, -76}}},
       0},
  };
  return s;
}

// Projects the point onto the line and clamps the result to the segment. For (0, 0) to (10, 0) and
// the point (13, 4), t = 1.3 becomes 1 and the distance is hypot(3, 4) = 5. The end points must
// differ, or the division is by zero.
double segmentDistance(double px, double py, std::pair<double, double> a,
                       std::pair<double, double> b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double t =
      std::clamp(((px - a.first) * dx + (py - a.second) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - a.first - t * dx, py - a.second - t * dy);
}

// The cross product tells on which side of each edge the point lies; inside a convex polygon the
// signs never mix. This works for either winding, and a point exactly on an edge counts as inside.
// A concave polygon would give wrong answers, which is why shapes are split into pieces.
bool insideConvex(const Poly& p, double x, double y) {
  bool pos = false, neg = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto a = p[i], b = p[(i + 1) % p.size()];
    const double c = (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first);
    pos |= c > 0, neg |= c < 0;
  }
  return !(pos && neg);
}

// Compares the alpha of each pixel with the geometry: 255 inside, 0 outside. At density 2 and
// origin 60, column 0 has its centre at 0.5 / 2 - 60 = -59.75.
TEST_F(GeneratedImages, ItemImagesCoverExactlyTheirCollisionShapes) {
  for (const Shape& sh : shapes()) {
    SCOPED_TRACE(sh.name);
    Sprite sp;
    const Rgba img = load("spr_item_" + sh.name, &sp);
    ASSERT_GT(img.width, 0);
    ASSERT_EQ(sp.frames, 1);
    int checked = 0, wrong = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // The pixel centre in body coordinates; skip pixels that the outline's antialiasing
        // may partly cover.
        const double bx = (x + 0.5) / sp.density - sp.ox, by = (y + 0.5) / sp.density - sp.oy;
        bool inside = false;
        double edge = 1e9;
        if (sh.radius > 0) {
          inside = std::hypot(bx, by) < sh.radius;
          edge = std::abs(std::hypot(bx, by) - sh.radius);
        }
        for (const Poly& p : sh.pieces) {
          inside |= insideConvex(p, bx, by);
          for (size_t i = 0; i < p.size(); ++i)
            edge = std::min(edge, segmentDistance(bx, by, p[i], p[(i + 1) % p.size()]));
        }
        // Borders between neighbouring pieces count as edges too, so pixels along those inner
        // seams are skipped as well.
        if (edge < 1.5) continue;
        ++checked;
        const int a = img.alpha(x, y);
        if (inside ? a != 255 : a != 0) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels whose alpha disagrees with the shape";
    // At least 60 percent of the pixels must really have been compared, so the skipping cannot
    // leave the test with nothing to prove.
    EXPECT_GT(checked, img.width * img.height * 6 / 10);
  }
}

TEST_F(GeneratedImages, DropIsASoftRoundWhiteBlob) {
  Sprite sp;
  const Rgba d = load("spr_drop", &sp);
  ASSERT_EQ(d.width, 32);
  EXPECT_EQ(sp.ox, 16);
  EXPECT_EQ(sp.oy, 16);
  EXPECT_GE(d.alpha(15, 15), 250);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Mirroring left to right together with swapping x and y implies all eight symmetries of the
      // square, so the checks below need to follow only one axis and one diagonal.
      EXPECT_EQ(d.alpha(x, y), d.alpha(31 - x, y));
      EXPECT_EQ(d.alpha(x, y), d.alpha(y, x));
      if (d.alpha(x, y) > 0) {
        // The sum reaches 3 * 255 only if each channel is 255.
        EXPECT_EQ(d.at(x, y)[0] + d.at(x, y)[1] + d.at(x, y)[2], 3 * 255);
      }
    }
  // From the centre outward the alpha never rises, and it reaches 0 before the corner.
  for (int x = 16; x < 31; ++x) EXPECT_LE(d.alpha(x + 1, 16), d.alpha(x, 16));
  for (int x = 16; x < 31; ++x) EXPECT_LE(d.alpha(x + 1, x + 1), d.alpha(x, x));
  EXPECT_EQ(d.alpha(0, 0), 0);
  EXPECT_EQ(d.alpha(31, 16), 0);
  // Smooth: no step of more than a fifth of full alpha between neighbours.
  for (int x = 16; x < 31; ++x) EXPECT_LT(d.alpha(x, 16) - d.alpha(x + 1, 16), 52);
}

TEST_F(GeneratedImages, FacesAreRoundedAndTheirFramesDiffer) {
  std::vector<std::string> names = {"spr_button", "spr_button_menu", "spr_button_square",
                                    "spr_checkbox", "spr_item_button"};
  for (const char* c : kCommands) names.push_back(std::string("spr_cmd_") + c);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Sprite sp;
    const Rgba img = load(name, &sp);
    ASSERT_EQ(sp.frames, 2);
    // The two frames share the strip equally, so pixel x of the first frame matches x + fw in the
    // second.
    const int fw = img.width / 2, h = img.height;
    double diff = 0;
    for (int f = 0; f < 2; ++f) {
      // Rounded corners are transparent (the alpha is the hit mask); the middle is solid.
      EXPECT_EQ(img.alpha(f * fw, 0), 0);
      EXPECT_EQ(img.alpha(f * fw + fw - 1, h - 1), 0);
      EXPECT_EQ(img.alpha(f * fw + fw / 2, h / 2), 255);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < fw; ++x)
        for (int k = 0; k < 3; ++k)
          diff += std::abs(int(img.at(x, y)[k]) - int(img.at(x + fw, y)[k]));
    // The mean is taken over the whole frame, transparent corners included, and over colour alone,
    // so frames that differ only in alpha would fail.
    EXPECT_GT(diff / (fw * h * 3.0), 10) << "off and on frames look alike";
  }
}

}  // namespace
