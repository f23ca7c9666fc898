/*
 * Walks a font's tables before the rasteriser uses them and refuses a file whose offsets, counts
 * or sizes are out of bounds. FontFile::Check runs a FontCheck over the caller's bytes; a step
 * that finds a problem throws a Fault, which Check turns into an error text and false. Directory
 * locates the tables, and the later steps build on the numbers that earlier ones stored, such as
 * the em size and the glyph count. The readers U16, S16 and U32 check nothing themselves, so a
 * range has to be proven before it is read. A shared step budget and several memos bound the time
 * spent on tables that point at one another.
 */
#include "platform/formats/font_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// Steps of checking a file may take: structures that point into one
// another many times over are refused rather than walked for minutes.
constexpr std::uint64_t WORK_LIMIT = std::uint64_t{1} << 26;
// The rasteriser counts in int; no font comes near this.
constexpr std::size_t MAX_FONT_BYTES = std::size_t{1} << 30;

// Carries the reason for a refusal from Fail, at whatever depth, up to FontFile::Check, where it
// is caught.
struct Fault {
  std::string what;
};

// Offsets count from the start of the file, even for a font inside a collection. The fields are 64
// bits wide so that sums of 32-bit values from the file cannot wrap.
struct Table {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool found = false;
  std::uint64_t End() const { return offset + length; }
};

// A composite glyph's part: which glyph, placed how.
struct Part {
  std::uint16_t glyph = 0;
  // The defaults are the identity matrix with no shift, so a part whose flags announce no scale
  // keeps its size.
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Filled in by Outline. A glyph without an outline keeps these defaults, which LayOut takes as
// nothing to draw.
struct Glyph {
  bool composite = false;
  std::uint64_t points = 0;  // what the rasteriser allots a simple outline
  std::int32_t reach = 0;    // largest |coordinate| of a simple outline
  std::vector<Part> parts;
};

class FontCheck {
 public:
  // Keeps only the pointer, so the bytes must outlive the check.
  FontCheck(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Run() {
    // Directory compares the 4-byte tag straight away and relies on this test for it.
    if (size_ < 12) Fail("too short to be a font (" + std::to_string(size_) + " bytes)");
    if (size_ > MAX_FONT_BYTES) Fail("too large to be a font");
    // The order matters: Hhea and Hmtx need the em from Head and the glyph count from Maxp, Glyphs
    // needs the offset format from Head, and Cmap compares against the glyph count.
    Directory();
    Head();
    Maxp();
    Hhea();
    Hmtx();
    Glyphs();
    Cmap();
    // GPOS takes precedence: kern is looked at only in a font without it.
    if (gpos_.found) {
      Gpos();
    } else if (kern_.found) {
      Kern();
    }
  }

 private:
  [[noreturn]] static void Fail(const std::string& what) { throw Fault{what}; }

  // One total serves the whole file, so many small structures count together just as one large one
  // does.
  void Spend(std::uint64_t steps) {
    work_ += steps;
    if (work_ > WORK_LIMIT) Fail("too intricate to check (its tables point into one another over and over)");
  }
  // Bytes [at, at + n) must lie before `end`.
  static void Need(std::uint64_t at, std::uint64_t n, std::uint64_t end, const std::string& what) {
    // Subtracting after the first test avoids a sum that could wrap. With at 10 and end 12, an n
    // of 2 passes and 3 fails; an n of 0 passes even at the very end.
    if (at > end || n > end - at) Fail(what);
  }
  // Font files are big-endian: bytes 01 02 give 258. The caller must already have shown that the
  // bytes exist.
  std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]); }
  std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::uint64_t at) const {
    return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
           static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
  }
  // Turns a limit in ems into font units: with 1000 units per em, 2 ems are 2000. It gives 0 until
  // Head has stored the em size.
  std::int64_t Ems(int n) const { return static_cast<std::int64_t>(n) * unitsPerEm_; }
  static std::string TagName(const std::uint8_t* p) {
    std::string name;
    // Tags come from the file, so bytes outside printable ASCII become '?' before they reach an
    // error message.
    for (int i = 0; i < 4; ++i) name += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    return name;
  }

  // The tables are found as the rasteriser finds them: the first entry of
  // each name, and none at offset 0.
  void Directory() {
    const std::uint8_t* tag = data_;
    auto is = [tag](const char* t) { return std::memcmp(tag, t, 4) == 0; };
    static const std::uint8_t TRUETYPE_1[4] = {'1', 0, 0, 0};
    static const std::uint8_t OPENTYPE_1[4] = {0, 1, 0, 0};
    std::uint64_t start = 0;
    if (std::memcmp(tag, TRUETYPE_1, 4) == 0 || std::memcmp(tag, OPENTYPE_1, 4) == 0 || is("true") || is("typ1") ||
        is("OTTO")) {
      start = 0;
    } else if (is("ttcf")) {
      // A collection: the renderer takes its first font.
      Need(0, 16, size_, "the font collection's header is cut short");
      const std::uint32_t version = U32(4);
      if ((version != 0x00010000u && version != 0x00020000u) || static_cast<std::int32_t>(U32(8)) < 1) {
        Fail("not a TrueType font (a font collection this renderer cannot read)");
      }
      // Only the directory moves: the table offsets inside it still count from the start of the
      // file.
      start = U32(12);
    } else {
      Fail("not a TrueType font");
    }
    Need(start, 12, size_, "the table directory runs past the end of the file");
    const std::uint64_t count = U16(start + 4);
    // Each entry takes 16 bytes after the 12-byte header, so 10 tables need 160 more bytes.
    Need(start + 12, 16 * count, size_, "the table directory runs past the end of the file");
    struct Wanted {
      const char* tag;
      Table* table;
    };
    const Wanted wanted[] = {{"cmap", &cmap_}, {"loca", &loca_}, {"head", &head_}, {"glyf", &glyf_}, {"hhea", &hhea_},
                             {"hmtx", &hmtx_}, {"kern", &kern_}, {"GPOS", &gpos_}, {"maxp", &maxp_}};
    std::unordered_set<std::string> seen;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t entry = start + 12 + 16 * i;
      const std::uint64_t offset = U32(entry + 8);
      const std::uint64_t length = U32(entry + 12);
      const std::string name = TagName(data_ + entry);
      // Entries that are duplicates or of no interest must fit the file too, because this comes
      // before they are skipped.
      Need(offset, length, size_, "the " + name + " table runs past the end of the file");
      // An entry at offset 0 still uses up its name, so a later one of that name is not taken.
      // Tags that differ only in unprintable bytes may share a name here, but this cannot hide a
      // wanted table, since no wanted name contains '?'.
      if (!seen.insert(name).second) continue;
      for (const Wanted& w : wanted) {
        if (std::memcmp(data_ + entry, w.tag, 4) == 0) *w.table = Table{offset, length, offset != 0};
      }
    }
    for (const Wanted& w : wanted) {
      const std::string name = w.tag;
      // Kerning is optional and the other tables are required. A font tagged OTTO passes the tag
      // test above but is refused here when it has no glyf table.
      if (name == "kern" || name == "GPOS" || w.table->found) continue;
      if (name == "glyf") Fail("holds no TrueType outlines (no glyf table)");
      Fail("has no " + name + " table");
    }
  }

  void Head() {
    // Measured against the table's own length; Directory has already shown that the table lies
    // inside the file.
    Need(0, 54, head_.length, "the head table is cut short");
    unitsPerEm_ = U16(head_.offset + 18);
    // Size limits below are multiples of the em, so a zero or extreme value here would make them
    // meaningless.
    if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) {
      Fail("its em of " + std::to_string(unitsPerEm_) + " units is outside 16 to 16384");
    }
    // 0 means that loca holds 16-bit halved offsets, 1 that it holds full 32-bit ones.
    longOffsets_ = U16(head_.offset + 50);
    if (longOffsets_ > 1) Fail("its glyph index format " + std::to_string(longOffsets_) + " is unknown");
  }

  void Maxp() {
    Need(0, 6, maxp_.length, "the maxp table is cut short");
    // Read from 16 bits, so there are at most 65535 glyphs and a valid glyph index fits
    // std::uint16_t.
    glyphCount_ = U16(maxp_.offset + 4);
    if (glyphCount_ == 0) Fail("holds no glyphs");
  }

  void Hhea() {
    Need(0, 36, hhea_.length, "the hhea table is cut short");
    // These are the ascent, the descent and the line gap. The absolute value is compared because a
    // descent is normally negative.
    for (int at : {4, 6, 8}) {
      if (std::abs(S16(hhea_.offset + static_cast<std::uint64_t>(at))) > Ems(FontFile::MAX_EMS)) {
        Fail("its line height is beyond " + std::to_string(FontFile::MAX_EMS) + " ems");
      }
    }
    longMetrics_ = U16(hhea_.offset + 34);
    // Glyphs beyond the last long entry share its advance, so there must be at least one. More
    // entries than glyphs would make the unsigned subtraction in Hmtx wrap.
    if (longMetrics_ == 0 || longMetrics_ > glyphCount_) {
      Fail("its hhea table counts " + std::to_string(longMetrics_) + " advances for " + std::to_string(glyphCount_) +
           " glyphs");
    }
  }

  void Hmtx() {
    // A long entry holds an advance and a side bearing in 4 bytes; each remaining glyph has only a
    // 2-byte bearing. For 10 glyphs with 3 advances that is 12 + 14 = 26 bytes.
    const std::uint64_t bytes = 4 * std::uint64_t{longMetrics_} + 2 * std::uint64_t{glyphCount_ - longMetrics_};
    Need(0, bytes, hmtx_.length, "the hmtx table is shorter than its glyphs need");
    for (std::uint64_t i = 0; i < longMetrics_; ++i) {
      // Read as signed, so a stored advance of 32768 or more comes out negative and is refused.
      const std::int16_t advance = S16(hmtx_.offset + 4 * i);
      if (advance < 0 || advance > Ems(FontFile::MAX_EMS)) {
        Fail("glyph " + std::to_string(i) + " advances " + std::to_string(advance) + " units");
      }
    }
  }

  // --- Glyphs

  void Glyphs() {
    const std::uint64_t entry = longOffsets_ ? 4 : 2;
    // The table has one entry more than there are glyphs, because a glyph's data ends where the
    // next entry points.
    Need(0, entry * (std::uint64_t{glyphCount_} + 1), loca_.length, "the loca table is shorter than its glyphs need");
    glyphs_.assign(glyphCount_, Glyph{});
    for (std::uint32_t g = 0; g < glyphCount_; ++g) {
      const std::uint64_t at = loca_.offset + entry * g;
      // Short entries hold half the offset: a stored 150 means byte 300 of the glyf table.
      const std::uint64_t from = longOffsets_ ? U32(at) : std::uint64_t{U16(at)} * 2;
      const std::uint64_t to = longOffsets_ ? U32(at + 4) : std::uint64_t{U16(at + 2)} * 2;
      if (from == to) continue;  // no outline
      const std::string name = "glyph " + std::to_string(g);
      if (from > to) Fail(name + " ends before it starts");
      if (to > glyf_.length) Fail(name + " runs past the end of the glyf table");
      Outline(g, glyf_.offset + from, glyf_.offset + to);
    }
    // A second pass is needed because a composite may name a glyph with a higher index, whose
    // outline the first pass had not read yet.
    for (std::uint32_t g = 0; g < glyphCount_; ++g) {
      if (!glyphs_[g].composite) continue;
      std::uint64_t points = 0;
      std::int64_t reach = 0;
      LayOut(static_cast<std::uint16_t>(g), 0, points, reach);
    }
  }

  // Checks one glyph's data, which spans the file offsets [start, end). A positive contour count
  // means a simple outline and a negative one a composite; with a count of 0 the Glyph keeps its
  // defaults.
  void Outline(std::uint32_t g, std::uint64_t start, std::uint64_t end) {
    const std::string name = "glyph " + std::to_string(g);
    const std::string cut = name + " is cut short";
    Need(start, 10, end, cut);
    const int contours = S16(start);
    for (int at : {6, 8}) {
      // The bounding box holds the two minima and then the two maxima, so each maximum is 4 bytes
      // after its minimum: 2 and 6 for x, 4 and 8 for y.
      const int low = S16(start + static_cast<std::uint64_t>(at) - 4),
                high = S16(start + static_cast<std::uint64_t>(at));
      if (high - low > Ems(FontFile::MAX_EMS))
        Fail(name + " is larger than " + std::to_string(FontFile::MAX_EMS) + " ems");
    }
    Glyph& glyph = glyphs_[g];
    if (contours > 0) {
      const std::uint64_t count = static_cast<std::uint64_t>(contours);
      // Two bytes for the last point of each contour, and two more for the length of the
      // instructions that follow.
      Need(start + 10, 2 * count + 2, end, cut);
      std::vector<std::uint32_t> ends(count);
      for (std::uint64_t j = 0; j < count; ++j) {
        ends[j] = U16(start + 10 + 2 * j);
        // Strictly rising ends make the last one the largest, so the first point of each contour
        // has an index below n.
        if (j > 0 && ends[j] <= ends[j - 1]) Fail(name + "'s contours are out of order");
      }
      // Ends are indices, so contours ending at 3 and 7 have 8 points. The sum is 64-bit, and an
      // end of 65535 gives 65536.
      const std::uint64_t n = ends.back() + std::uint64_t{1};
      Spend(n);
      // Steps over the contour ends and the instruction length, which then sits at p - 2, and next
      // over the instructions themselves. With 2 contours p is start + 16 and the length is at
      // start + 14.
      std::uint64_t p = start + 12 + 2 * count;
      Need(p, U16(p - 2), end, cut);
      p += U16(p - 2);
      // Flags, then x, then y, read as the rasteriser reads them.
      std::vector<std::uint8_t> flags(n);
      std::uint8_t flag = 0, repeat = 0;
      for (std::uint64_t i = 0; i < n; ++i) {
        if (repeat == 0) {
          Need(p, 1, end, cut);
          flag = data_[p++];
          // Bit 8 says that a repeat count follows: a count of 3 makes the flag serve 4 points in
          // all. A run longer than the points left simply stops with the loop.
          if (flag & 8) {
            Need(p, 1, end, cut);
            repeat = data_[p++];
          }
        } else {
          --repeat;
        }
        flags[i] = flag;
      }
      std::int64_t reach = 0;
      for (int axis = 0; axis < 2; ++axis) {
        // With the short bit set, the step is one byte and the other bit gives its sign. Without
        // it, the other bit means that the coordinate stays the same, and otherwise a signed
        // 16-bit step follows.
        const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        std::int32_t v = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
          if (flags[i] & shortBit) {
            Need(p, 1, end, cut);
            const int delta = data_[p++];
            v += (flags[i] & sameBit) ? delta : -delta;
          } else if (!(flags[i] & sameBit)) {
            Need(p, 2, end, cut);
            v += S16(p);
            p += 2;
          }
          // Judged after narrowing to 16 bits: a running sum of 32768 wraps to -32768 and counts
          // as a reach of 32768. The sum itself fits 32 bits, since there are at most 65536 steps
          // of at most 32768 units.
          reach = std::max<std::int64_t>(reach, std::abs(static_cast<std::int16_t>(v)));
        }
      }
      // A contour that begins off the curve reads the point after it.
      for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t first = j == 0 ? 0 : ends[j - 1] + std::uint64_t{1};
        if (!(flags[first] & 1) && first + 1 >= n) Fail(name + " ends on a contour of one control point");
      }
      if (reach > Ems(FontFile::MAX_EMS)) Fail(name + " reaches beyond " + std::to_string(FontFile::MAX_EMS) + " ems");
      // An outline of 8 points in 2 contours counts as 12.
      glyph.points = n + 2 * count;
      glyph.reach = static_cast<std::int32_t>(reach);
      if (glyph.points > FontFile::MAX_GLYPH_POINTS) Fail(name + " has too many points");
    } else if (contours < 0) {
      glyph.composite = true;
      std::uint64_t p = start + 10;
      // Each round consumes at least 6 bytes that Need has approved, so the loop ends no later
      // than the glyph's data, even if the flags keep announcing another part.
      for (bool more = true; more;) {
        Spend(1);
        Need(p, 4, end, cut);
        const std::uint16_t partFlags = U16(p);
        Part part;
        part.glyph = U16(p + 2);
        p += 4;
        // Bit 2 says that the two arguments are a shift in x and y rather than point numbers.
        if (!(partFlags & 2)) Fail(name + " places a part by matching points, which the renderer cannot");
        // Reads one signed number and moves p past it, so the calls below must stay in the order
        // of the file.
        auto value = [&](std::uint64_t bytes) {
          Need(p, bytes, end, cut);
          const float x =
              bytes == 1 ? static_cast<float>(static_cast<std::int8_t>(data_[p])) : static_cast<float>(S16(p));
          p += bytes;
          return x;
        };
        const std::uint64_t argument = (partFlags & 1) ? 2 : 1;
        part.e = value(argument);
        part.f = value(argument);
        if (partFlags & 8) {
          // Scales are fixed-point numbers with 14 fraction bits: 16384 stands for 1 and 8192 for
          // 0.5. One value here serves both axes.
          part.a = part.d = value(2) / 16384.0f;
        } else if (partFlags & 0x40) {
          part.a = value(2) / 16384.0f;
          part.d = value(2) / 16384.0f;
        } else if (partFlags & 0x80) {
          part.a = value(2) / 16384.0f;
          part.b = value(2) / 16384.0f;
          part.c = value(2) / 16384.0f;
          part.d = value(2) / 16384.0f;
        }
        glyph.parts.push_back(part);
        more = (partFlags & 0x20) != 0;
      }
    }
  }

  // A glyph's points and reach with its parts laid out, as the rasteriser
  // lays them out (each part's points scaled twice by its matrix's columns).
  void LayOut(std::uint16_t g, int depth, std::uint64_t& points, std::int64_t& reach) {
    points = 0;
    reach = 0;
    if (g >= glyphCount_) return;  // the rasteriser draws nothing for it
    Glyph& glyph = glyphs_[g];
    if (!glyph.composite) {
      points = glyph.points;
      reach = glyph.reach;
      return;
    }
    // Composites are laid out once and remembered, so a part shared by many glyphs is not walked
    // again for each of them.
    auto known = laidOut_.find(g);
    if (known != laidOut_.end()) {
      if (known->second.first == IN_PROGRESS) Fail("glyph " + std::to_string(g) + " is made of itself");
      points = known->second.first;
      reach = known->second.second;
      return;
    }
    const std::string name = "glyph " + std::to_string(g);
    if (depth >= FontFile::MAX_PART_DEPTH) {
      Fail(name + " nests its parts more than " + std::to_string(FontFile::MAX_PART_DEPTH) + " deep");
    }
    // Marked before descending, so that coming back to this glyph through its own parts is
    // recognised above. If glyph 5 uses 6 and 6 uses 5, the second visit to 5 fails instead of
    // recursing without end.
    laidOut_[g] = {IN_PROGRESS, 0};
    for (const Part& part : glyph.parts) {
      Spend(1);
      std::uint64_t partPoints = 0;
      std::int64_t partReach = 0;
      LayOut(part.glyph, depth + 1, partPoints, partReach);
      // A part without points draws nothing, so its placement is not held against the font.
      if (partPoints == 0) continue;
      const float r = static_cast<float>(partReach);
      const float m = std::sqrt(part.a * part.a + part.b * part.b);
      const float n = std::sqrt(part.c * part.c + part.d * part.d);
      // An upper bound that takes every term at its largest, whatever the signs. For a part with
      // reach 1000, scale 0.5 on both axes and a shift of 200 in x, m is 0.5 and x is 0.5 * (500 +
      // 200) = 350, while y is 250.
      const float x = m * (std::fabs(part.a) * r + std::fabs(part.c) * r + std::fabs(part.e));
      const float y = n * (std::fabs(part.b) * r + std::fabs(part.d) * r + std::fabs(part.f));
      const float most = std::max(x, y);
      // The negated comparison would refuse a NaN as well. Values that pass also fit a signed
      // 16-bit coordinate.
      if (!(most <= 32767.0f) || most > static_cast<float>(Ems(FontFile::MAX_EMS))) {
        Fail(name + " places a part beyond " + std::to_string(FontFile::MAX_EMS) + " ems");
      }
      // Rounded up so that the whole number stays an upper bound for a composite that uses this
      // one as a part.
      reach = std::max<std::int64_t>(reach, static_cast<std::int64_t>(std::ceil(most)));
      points += partPoints;
      if (points > FontFile::MAX_GLYPH_POINTS) Fail(name + " has too many points with its parts");
    }
    laidOut_[g] = {points, reach};
  }

  // --- The character map

  void Cmap() {
    const std::uint64_t end = cmap_.End();
    Need(cmap_.offset, 4, end, "the cmap table is cut short");
    const std::uint64_t count = U16(cmap_.offset + 2);
    Need(cmap_.offset + 4, 8 * count, end, "the cmap table is cut short");
    // The last Unicode encoding listed is the one the rasteriser keeps.
    std::uint64_t chosen = 0;
    bool found = false;
    for (std::uint64_t i = 0; i < count; ++i) {
      // A record is 8 bytes: platform, encoding and a 32-bit offset from the start of the cmap
      // table.
      const std::uint64_t record = cmap_.offset + 4 + 8 * i;
      const std::uint16_t platform = U16(record), encoding = U16(record + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
        chosen = U32(record + 4);
        found = true;
      }
    }
    if (!found) Fail("has no Unicode character map");
    const std::uint64_t map = cmap_.offset + chosen;
    const std::string cut = "the character map runs past the end of the cmap table";
    Need(map, 2, end, cut);
    const std::uint16_t format = U16(map);
    // Shared by the formats below: a glyph index must be less than the number of glyphs.
    auto glyph = [this](std::uint64_t value) {
      if (value >= glyphCount_)
        Fail("its character map names glyph " + std::to_string(value) + " of " + std::to_string(glyphCount_));
    };
    if (format == 0) {
      Need(map, 4, end, cut);
      const std::uint64_t length = U16(map + 2);
      // The length includes the 6-byte header. A length of 262 leaves 256 one-byte glyph indices,
      // and one of 6 or less leaves none to check.
      if (length > 6) {
        Need(map, length, end, cut);
        for (std::uint64_t i = 6; i < length; ++i) glyph(data_[map + i]);
      }
    } else if (format == 6) {
      Need(map, 10, end, cut);
      // This format is a plain array of 16-bit glyph indices for consecutive characters.
      const std::uint64_t entries = U16(map + 8);
      Need(map + 10, 2 * entries, end, cut);
      for (std::uint64_t i = 0; i < entries; ++i) glyph(U16(map + 10 + 2 * i));
    } else if (format == 4) {
      SegmentMap(map, end, cut, glyph);
    } else if (format == 12 || format == 13) {
      Need(map, 16, end, cut);
      const std::uint64_t groups = U32(map + 12);
      Need(map + 16, 12 * groups, end, cut);
      Spend(groups);
      for (std::uint64_t i = 0; i < groups; ++i) {
        const std::uint64_t at = map + 16 + 12 * i;
        const std::uint64_t first = U32(at), last = U32(at + 4), start = U32(at + 8);
        if (first > last) Fail("its character map's ranges run backwards");
        // In format 12 the glyphs rise with the characters, so checking the last covers the range:
        // characters 65 to 90 starting at glyph 36 end at 61. In format 13 the whole range shares
        // one glyph. The 64-bit sum cannot wrap.
        glyph(format == 12 ? start + (last - first) : start);
      }
    } else {
      Fail("its character map is of format " + std::to_string(format) + ", which the renderer cannot read");
    }
  }

  // Checks a format 4 map, which lists character ranges in four parallel arrays of 16-bit values:
  // last characters, first characters, deltas and range offsets. It calls `glyph` for each
  // character in the ranges, because a delta may wrap and an offset may lead anywhere in the
  // table.
  template <class GlyphCheck>
  void SegmentMap(std::uint64_t map, std::uint64_t end, const std::string& cut, const GlyphCheck& glyph) {
    Need(map, 14, end, cut);
    const std::uint64_t segments = U16(map + 6) / 2;
    const std::uint64_t range = U16(map + 8) / 2;
    const std::uint64_t selector = U16(map + 10);
    const std::uint64_t shift = U16(map + 12) / 2;
    // The rasteriser's binary search steps by these: they must be the ones the segments give.
    std::uint64_t power = 1, log = 0;
    // Finds the largest power of two that is not above the number of ranges, and its logarithm.
    // For 39 ranges that is 32 and 5, with 7 left over, which the file stores as 64, 5 and 14.
    while (power * 2 <= segments) {
      power *= 2;
      ++log;
    }
    if (segments == 0 || range != power || selector != log || shift != segments - power) {
      Fail("its character map's search fields do not match its " + std::to_string(segments) + " ranges");
    }
    // Covers the four arrays and the 2 padding bytes after the first. With 10 ranges they begin at
    // 14, 36, 56 and 76, and the last ends at 96.
    Need(map, 16 + 8 * segments, end, cut);
    // Starting at -1 lets the first range begin at character 0.
    std::int64_t previous = -1;
    for (std::uint64_t k = 0; k < segments; ++k) {
      const std::uint32_t last = U16(map + 14 + 2 * k);
      const std::uint32_t first = U16(map + 16 + 2 * segments + 2 * k);
      const std::int16_t delta = S16(map + 16 + 4 * segments + 2 * k);
      const std::uint64_t rangeAt = map + 16 + 6 * segments + 2 * k;
      const std::uint16_t rangeOffset = U16(rangeAt);
      if (first > last || static_cast<std::int64_t>(first) <= previous) {
        Fail("its character map's ranges overlap or run backwards");
      }
      previous = last;
      Spend(last - first + 1);
      // The counter is wider than 16 bits, so the loop still ends when the last character is
      // 65535.
      for (std::uint32_t c = first; c <= last; ++c) {
        if (rangeOffset == 0) {
          // The sum is taken modulo 65536: character 65 with a delta of -29 gives glyph 36.
          glyph(static_cast<std::uint16_t>(c + static_cast<std::uint32_t>(delta)));
        } else {
          // A range offset counts from the place where it is stored itself, not from the start of
          // the map. An offset of 20 and the fourth character of the range lead to rangeAt + 26.
          const std::uint64_t at = rangeAt + rangeOffset + 2 * std::uint64_t{c - first};
          Need(at, 2, end, cut);
          glyph(U16(at));
        }
      }
    }
  }

  // --- Kerning

  void Kerning(std::int16_t value) {
    if (std::abs(value) > Ems(FontFile::MAX_EMS)) {
      Fail("its kerning moves a glyph " + std::to_string(value) + " units");
    }
  }

  // Follows the offsets from the header to the lookup list, to each lookup and to its subtables,
  // each offset counting from the structure that holds it. Pair adjustments end in PairTable.
  void Gpos() {
    const std::uint64_t base = gpos_.offset, end = gpos_.End();
    const std::string cut = "the GPOS table points past its end";
    Need(base, 4, end, cut);
    // Other versions are not read.
    if (U16(base) != 1 || U16(base + 2) != 0) return;
    Need(base, 10, end, cut);
    const std::uint64_t list = base + U16(base + 8);
    Need(list, 2, end, cut);
    const std::uint64_t lookups = U16(list);
    Need(list + 2, 2 * lookups, end, cut);
    for (std::uint64_t i = 0; i < lookups; ++i) {
      Spend(1);
      const std::uint64_t lookup = list + U16(list + 2 + 2 * i);
      // Several list entries may share one lookup, which is walked only the first time. Lookups
      // are stored without a mark, as plain file offsets.
      if (!checked_.insert(lookup).second) continue;
      Need(lookup, 6, end, cut);
      if (U16(lookup) != 2) continue;  // only pair adjustments are read
      const std::uint64_t subtables = U16(lookup + 4);
      Need(lookup + 6, 2 * subtables, end, cut);
      for (std::uint64_t s = 0; s < subtables; ++s) {
        Spend(1);
        const std::uint64_t table = lookup + U16(lookup + 6 + 2 * s);
        // The mark keeps a pair table apart from a lookup at the same offset, which would
        // otherwise pass as checked already.
        if (checked_.insert(table | PAIR_TABLE).second) PairTable(table, end, cut);
      }
    }
  }

  // The largest index a coverage table gives; -1 when it gives none.
  std::int64_t Coverage(std::uint64_t at, std::uint64_t end, const std::string& cut) {
    auto known = coverage_.find(at);
    if (known != coverage_.end()) return known->second;
    Need(at, 2, end, cut);
    std::int64_t most = -1;
    const std::uint16_t format = U16(at);
    if (format == 1) {
      Need(at, 4, end, cut);
      const std::uint64_t count = U16(at + 2);
      Need(at + 4, 2 * count, end, cut);
      // Format 1 numbers its glyphs from 0, so 5 glyphs give 4 and an empty list gives -1.
      most = static_cast<std::int64_t>(count) - 1;
    } else if (format == 2) {
      Need(at, 4, end, cut);
      const std::uint64_t count = U16(at + 2);
      Need(at + 4, 6 * count, end, cut);
      Spend(count);
      for (std::uint64_t r = 0; r < count; ++r) {
        const std::uint64_t range = at + 4 + 6 * r;
        const std::int64_t first = U16(range), last = U16(range + 2);
        // Glyphs 10 to 14 with a start index of 3 reach index 7. A range that runs backwards
        // covers no glyph and is passed over.
        if (first <= last) most = std::max<std::int64_t>(most, U16(range + 4) + last - first);
      }
    }
    coverage_[at] = most;
    return most;
  }

  // Confirms that the array of a class table fits: 2 bytes for each glyph in format 1, 6 for each
  // range in format 2. A table shared by several pair tables is checked once.
  void ClassTable(std::uint64_t at, std::uint64_t end, const std::string& cut) {
    if (!checked_.insert(at | CLASS_TABLE).second) return;
    Need(at, 2, end, cut);
    const std::uint16_t format = U16(at);
    if (format == 1) {
      Need(at, 6, end, cut);
      Need(at + 6, 2 * std::uint64_t{U16(at + 4)}, end, cut);
    } else if (format == 2) {
      Need(at, 4, end, cut);
      Need(at + 4, 6 * std::uint64_t{U16(at + 2)}, end, cut);
    }
  }

  void PairTable(std::uint64_t table, std::uint64_t end, const std::string& cut) {
    Need(table, 4, end, cut);
    const std::uint16_t format = U16(table);
    const std::int64_t most = Coverage(table + U16(table + 2), end, cut);
    // With no covered glyph there is no pair to look up, so the rest of the table is left alone.
    if (most < 0 || (format != 1 && format != 2)) return;
    Need(table, 8, end, cut);
    // Only horizontal advances on the first glyph are read.
    if (U16(table + 4) != 4 || U16(table + 6) != 0) return;
    if (format == 1) {
      Need(table, 10, end, cut);
      const std::uint64_t sets = U16(table + 8);
      // The coverage index selects a pair set, so with 8 sets the largest index allowed is 7.
      if (most >= static_cast<std::int64_t>(sets)) Fail("its kerning pairs are indexed past their list");
      Need(table + 10, 2 * sets, end, cut);
      for (std::uint64_t j = 0; j < sets; ++j) {
        const std::uint64_t set = table + U16(table + 10 + 2 * j);
        if (!checked_.insert(set | PAIR_SET).second) continue;
        Need(set, 2, end, cut);
        const std::uint64_t pairs = U16(set);
        Need(set + 2, 4 * pairs, end, cut);
        Spend(pairs);
        // A record is the second glyph followed by its adjustment, hence the extra 2 bytes.
        for (std::uint64_t m = 0; m < pairs; ++m) Kerning(S16(set + 2 + 4 * m + 2));
      }
    } else {
      Need(table, 16, end, cut);
      ClassTable(table + U16(table + 8), end, cut);
      ClassTable(table + U16(table + 10), end, cut);
      // One value for each combination of first and second class: 20 by 30 classes make 600 values
      // in 1200 bytes.
      const std::uint64_t values = std::uint64_t{U16(table + 12)} * U16(table + 14);
      Need(table + 16, 2 * values, end, cut);
      Spend(values);
      for (std::uint64_t v = 0; v < values; ++v) Kerning(S16(table + 16 + 2 * v));
    }
  }

  void Kern() {
    const std::uint64_t at = kern_.offset, end = kern_.End();
    const std::string cut = "the kern table is cut short";
    Need(at, 4, end, cut);
    if (U16(at + 2) < 1) return;
    Need(at, 10, end, cut);
    if (U16(at + 8) != 1) return;  // only a horizontal first subtable is read
    Need(at, 12, end, cut);
    const std::uint64_t pairs = U16(at + 10);
    // Pairs begin at byte 18 and take 6 bytes each: two glyph indices and then the value, which
    // puts the first value at 22. A 16-bit count read once needs no Spend.
    Need(at + 18, 6 * pairs, end, cut);
    for (std::uint64_t m = 0; m < pairs; ++m) Kerning(S16(at + 22 + 6 * m));
  }

  static constexpr std::uint64_t IN_PROGRESS = ~std::uint64_t{0};
  // Marks that keep the kinds of structure apart in checked_ (offsets stay below 2^32).
  static constexpr std::uint64_t PAIR_TABLE = std::uint64_t{1} << 40;
  static constexpr std::uint64_t PAIR_SET = std::uint64_t{2} << 40;
  static constexpr std::uint64_t CLASS_TABLE = std::uint64_t{4} << 40;

  const std::uint8_t* data_;
  std::size_t size_;
  std::uint64_t work_ = 0;
  // Directory fills these in through pointers; a table that is absent or at offset 0 keeps found
  // false.
  Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, kern_, gpos_, maxp_;
  std::uint32_t unitsPerEm_ = 0;
  std::uint32_t longOffsets_ = 0;
  std::uint32_t glyphCount_ = 0;
  std::uint32_t longMetrics_ = 0;
  std::vector<Glyph> glyphs_;
  // Points and reach of each composite visited so far; the points are IN_PROGRESS while its parts
  // are being laid out.
  std::unordered_map<std::uint16_t, std::pair<std::uint64_t, std::int64_t>> laidOut_;
  // Largest coverage index by file offset, since pair tables may share a coverage table.
  std::unordered_map<std::uint64_t, std::int64_t> coverage_;
  std::unordered_set<std::uint64_t> checked_;
};

}  // namespace

// `error` is written only on a refusal. Only Fault is caught, so a failed allocation leaves as its
// own exception.
bool FontFile::Check(const std::uint8_t* data, std::size_t size, std::string& error) {
  try {
    FontCheck(data, size).Run();
    return true;
  } catch (const Fault& fault) {
    error = fault.what;
    return false;
  }
}

}  // namespace platform
