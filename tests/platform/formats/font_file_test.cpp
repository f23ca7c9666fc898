/*
 * Checks that FontFile::Check accepts whole DejaVu faces and refuses damaged ones with a message
 * naming the damage. The damage tests read the installed font into memory, alter or shorten a copy
 * of it and pass that to Refused. Small big-endian helpers read and write the copy, and tables are
 * found through the font's own directory, so the cases hold no absolute table offsets. Where the
 * font is not installed the tests skip.
 */
#include "platform/formats/font_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, so the tests look for the path
// first.
Bytes ReadFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font numbers are stored high byte first: bytes 01 02 read as 0x0102, 258. Nothing checks the
// range, so at + 1 must lie inside b.
std::uint32_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFFu);
}

// The directory entry of a table (its offset is at +8, its length at +12).
std::size_t Entry(const Bytes& font, const char* tag) {
  // The table count is the 16-bit number at byte 4; entries of 16 bytes follow the 12-byte header,
  // so entry 2 starts at byte 44.
  for (std::size_t i = 0; i < U16(font, 4); ++i) {
    if (std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
  }
  ADD_FAILURE() << "no " << tag << " table";
  // ADD_FAILURE does not stop the test, so a value is still needed; the test has already failed by
  // then.
  return 0;
}
std::size_t TableAt(const Bytes& font, const char* tag) { return U32(font, Entry(font, tag) + 8); }

bool Refused(const Bytes& font, std::string& error) { return !FontFile::Check(font.data(), font.size(), error); }

TEST(FontFileTest, DejaVuSansAndItsFacesPass) {
  if (!std::filesystem::exists(FONT)) GTEST_SKIP() << "no font at " << FONT;
  // Dropping ".ttf" leaves a stem to which each face's suffix is added, so FONT must end in a
  // four-character extension.
  const std::string stem = std::string(FONT).substr(0, std::string(FONT).size() - 4);
  for (const char* face : {"", "-Bold", "-Oblique", "-BoldOblique"}) {
    const std::string path = stem + face + ".ttf";
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    const Bytes font = ReadFont(path);
    std::string error;
    EXPECT_TRUE(FontFile::Check(font.data(), font.size(), error)) << error;
  }
}

// Each damage is refused with a reason, never read past the file.
TEST(FontFileTest, DamagedFontsAreRefusedWithTheReason) {
  if (!std::filesystem::exists(FONT)) GTEST_SKIP() << "no font at " << FONT;
  const Bytes font = ReadFont(FONT);
  // Keeps the cuts at 300 and 65536 bytes inside the font; an iterator past its end would be
  // undefined.
  ASSERT_GT(font.size(), 100000u);
  // A fixed seed repeats the same noise in every run. The cases share one generator, so adding a
  // noise case changes the bytes of those after it.
  std::mt19937 random(7);
  auto noise = [&random](std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(random());
    return b;
  };
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    const char* reason;  // part of the message
  };
  const Case cases[] = {
      {"empty", [] { return Bytes{}; }, "too short to be a font"},
      {"cut at 300 bytes", [&] { return Bytes(font.begin(), font.begin() + 300); }, "runs past the end of the file"},
      {"cut at 64 KB", [&] { return Bytes(font.begin(), font.begin() + 65536); }, "runs past the end of the file"},
      {"random bytes", [&] { return noise(4096); }, "not a TrueType font"},
      {"its directory, then random bytes",
       [&] {
         Bytes b = font;
         // The header and directory stay as they are: with 20 tables, say, the first 12 + 16 * 20
         // = 332 bytes are kept and noise fills the rest.
         const Bytes rest = noise(b.size() - 12 - 16 * U16(b, 4));
         std::copy(rest.begin(), rest.end(), b.begin() + static_cast<std::ptrdiff_t>(12 + 16 * U16(b, 4)));
         return b;
       },
       ""},
      {"a table's offset past the end",
       [&] {
         Bytes b = font;
         Put32(b, Entry(b, "glyf") + 8, static_cast<std::uint32_t>(b.size() + 16));
         return b;
       },
       "the glyf table runs past the end of the file"},
      {"a table's length past the end",
       [&] {
         Bytes b = font;
         Put32(b, Entry(b, "GPOS") + 12, 0x7FFFFFF0u);
         return b;
       },
       "the GPOS table runs past the end of the file"},
      {"a directory longer than the file",
       [&] {
         // 200 bytes hold the header and 11 whole entries (12 + 16 * 11 = 188), so the font needs
         // more than 11 tables for this message.
         Bytes b(font.begin(), font.begin() + 200);
         return b;
       },
       "the table directory runs past the end of the file"},
      {"a glyph past the end of glyf",
       [&] {
         Bytes b = font;
         const std::size_t loca = TableAt(b, "loca");
         const std::uint32_t glyphs = U16(b, TableAt(b, "maxp") + 4);
         // loca has one entry more than there are glyphs; the last one marks the end of the last
         // glyph, here moved 400 bytes past glyf.
         Put32(b, loca + 4 * glyphs, U32(b, Entry(b, "glyf") + 12) + 400);  // long offsets in this font
         return b;
       },
       "runs past the end of the glyf table"},
      {"more glyphs than loca holds",
       [&] {
         Bytes b = font;
         // 65535 glyphs would need 65536 loca entries of 4 bytes, 262144 bytes in all.
         Put16(b, TableAt(b, "maxp") + 4, 0xFFFF);
         return b;
       },
       "is shorter than its glyphs need"},
      {"more advances than glyphs",
       [&] {
         Bytes b = font;
         Put16(b, TableAt(b, "hhea") + 34, 0xFFFF);
         return b;
       },
       "advances for"},
      {"a character map past its table",
       [&] {
         Bytes b = font;
         const std::size_t cmap = TableAt(b, "cmap");
         // Every encoding record points past the table.
         for (std::size_t i = 0; i < U16(b, cmap + 2); ++i) Put32(b, cmap + 4 + 8 * i + 4, 0x00FFFFF0u);
         return b;
       },
       "the character map runs past the end of the cmap table"},
      {"an em of no units",
       [&] {
         Bytes b = font;
         Put16(b, TableAt(b, "head") + 18, 0);
         return b;
       },
       "its em of 0 units"},
      {"a composite glyph made of itself",
       [&] {
         Bytes b = font;
         const std::size_t loca = TableAt(b, "loca"), glyf = TableAt(b, "glyf");
         for (std::uint32_t g = 0; g < U16(b, TableAt(b, "maxp") + 4); ++g) {
           const std::size_t at = glyf + U32(b, loca + 4 * g);
           // Equal neighbouring offsets mean a glyph with no bytes, whose header would really be
           // the next glyph's. A negative contour count, seen as the high bit, marks a composite.
           if (U32(b, loca + 4 * g + 4) > U32(b, loca + 4 * g) && (U16(b, at) & 0x8000)) {
             Put16(b, at + 12, g);  // its first part's glyph
             break;
           }
         }
         return b;
       },
       "is made of itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_TRUE(Refused(c.make(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
  }
}

// A file cut anywhere short of its end is refused (its tables must all lie
// inside it), and nothing past the cut is read (AddressSanitizer builds see that).
TEST(FontFileTest, EveryCutIsRefused) {
  if (!std::filesystem::exists(FONT)) GTEST_SKIP() << "no font at " << FONT;
  const Bytes font = ReadFont(FONT);
  int refused = 0;
  for (std::size_t cut = 0; cut < font.size(); cut += 997) {
    // A copy of just these bytes, not a shorter length over the whole font, puts anything past the
    // cut outside the allocation.
    const Bytes part(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(cut));
    std::string error;
    refused += Refused(part, error) ? 1 : 0;
  }
  // The cuts number the size divided by 997, rounded up: 2000 bytes would give 0, 997 and 1994,
  // and (2000 + 996) / 997 is 3.
  EXPECT_EQ(refused, static_cast<int>((font.size() + 996) / 997)) << "every cut short of the whole file";
}

}  // namespace
}  // namespace platform
