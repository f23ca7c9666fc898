/*
 * Exercises AssetDatabase against files that the fixture writes to disk before each test. Holder
 * is the component whose handles make one template pull in another template, a picture and a data
 * asset, so a single load can follow a chain of files. A test writes its files, opens a database
 * on the folder, loads by relative path and compares pointers or error text. Png makes pictures
 * with the engine's own writer, and ZeroPng builds them by hand where real pixels would be too
 * large to encode.
 */
#include "platform/assets/asset_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/scene/type_registry.h"
#include "support/asset_folder.h"

namespace platform {
namespace {

using test_support::AssetFolder;

// The default of 1 differs from the 5 in the fixture's file, so a value that was never read shows
// up.
class Settings final : public DataAsset {
 public:
  int value = 1;
  void Describe(FieldVisitor& v) override { VisitField(v, "value", value); }
};

// Serves as the wrong type to ask for when a file holds DbSettings.
class OtherSettings final : public DataAsset {};

class Holder final : public Component {
 public:
  Handle<SceneObject> prefab;
  Handle<PictureAsset> icon;
  Handle<Settings> settings;
  // The names are the JSON keys that HolderTemplate writes and that messages repeat, as in
  // DbHolder.icon, so they have to change together.
  void Describe(FieldVisitor& v) override {
    VisitField(v, "prefab", prefab);
    VisitField(v, "icon", icon);
    VisitField(v, "settings", settings);
  }
};

// Encodes a plain picture and returns the bytes of the file. It is made in a folder of its own, so
// p.png never appears among the assets under test.
std::string Png(int width, int height) {
  AssetFolder scratch;
  Picture picture;
  picture.width = width;
  picture.height = height;
  // Four bytes for each pixel, so a 3 x 2 picture needs 24.
  picture.rgba.assign(static_cast<std::size_t>(width * height * 4), 200);
  std::string error;
  EXPECT_TRUE(picture.SavePng(scratch.PathOf("p.png"), error)) << error;
  return scratch.Read("p.png");
}

// A PNG of zero samples of any size, small on disk: its pixels are one
// literal and then repeats of the longest match, in a fixed-code deflate block.
std::string ZeroPng(std::uint32_t width, std::uint32_t height, int channels, int bitDepth) {
  // The two-byte zlib header; the deflate bits follow it and the checksum closes the stream.
  std::string zlib = "\x78\x01";
  std::uint32_t bits = 0;
  int count = 0;
  // Fills a byte from its low end and appends it once it has eight bits; a partly filled byte
  // waits in bits for the next call.
  auto put = [&](std::uint32_t value, int n) {  // LSB first
    for (int i = 0; i < n; ++i) {
      bits |= ((value >> i) & 1u) << count;
      if (++count == 8) {
        zlib += static_cast<char>(bits);
        bits = 0;
        count = 0;
      }
    }
  };
  auto code = [&](std::uint32_t value, int n) {  // Huffman codes go MSB first
    for (int i = n - 1; i >= 0; --i) put((value >> i) & 1u, 1);
  };
  // Each row starts with a filter byte, hence the 1. For 512 x 512 with 4 channels of 16 bits a
  // row is 4097 bytes and raw is 2097664.
  const std::uint64_t raw = std::uint64_t{height} * (1 + std::uint64_t{width} * channels * bitDepth / 8);
  put(1, 1);      // the last block
  put(1, 2);      // fixed codes
  code(0x30, 8);  // literal 0
  // The literal above is the first byte, so raw - 1 remain. With raw at 2097664 that is 8130
  // matches and then 123 single zeros, about 13 KB on disk in place of 2 MB.
  for (std::uint64_t i = 0; i < (raw - 1) / 258; ++i) {
    // The fixed code of length symbol 285, which takes no extra bits. Distance 1 then repeats the
    // byte just written.
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  for (std::uint64_t i = 0; i < (raw - 1) % 258; ++i) code(0x30, 8);
  code(0, 7);  // end of block
  // Pads with zero bits, because a partial byte would otherwise be lost and the checksum has to
  // start on a byte boundary.
  if (count) put(0, 8 - count);
  // Adler-32 of zeros needs no loop: the low sum stays at its starting value 1, and the high sum
  // adds that 1 once for each byte.
  const std::uint32_t adler = static_cast<std::uint32_t>(raw % 65521) << 16 | 1u;
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  zlib += be32(adler);
  // The length counts the data alone, while the CRC covers the type and the data.
  auto chunk = [&](const std::string& type, const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : type + data) {
      crc ^= static_cast<std::uint8_t>(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(~crc);
  };
  // PNG colour types: 0 is grey, 4 grey with alpha, 2 RGB and 6 RGBA.
  const char colour = channels == 1 ? 0 : channels == 2 ? 4 : channels == 3 ? 2 : 6;
  const std::string header = be32(width) + be32(height) + std::string{static_cast<char>(bitDepth), colour, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

class AssetDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::RegisterComponent<Holder>("DbHolder");
    TypeRegistry::RegisterDataAsset<Settings>("DbSettings");
    TypeRegistry::RegisterDataAsset<OtherSettings>("DbOtherSettings");
    folder.Write("icons/dot.png", Png(3, 2));
    folder.Write("settings/main.data.json", R"({"type": "DbSettings", "value": 5})");
    folder.Write("good.template.json", R"({"name": "Good"})");
    // Faulty on purpose, with a number where a reference belongs. Tests that check the whole
    // folder therefore expect a message about this file.
    folder.Write("bad.template.json", R"({"name": "Bad", "components": [{"type": "DbHolder", "icon": 3}]})");
  }

  // A template whose holder refers to the given assets.
  static std::string HolderTemplate(const std::string& name, const std::string& prefab) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "DbHolder", "prefab": {"asset": ")" + prefab +
           R"("}, "icon": {"asset": "icons/dot.png"}, "settings": {"asset": "settings/main.data.json"}}]})";
  }

  AssetFolder folder;
};

TEST_F(AssetDatabaseTest, AssetsLoadOnceAndAreShared) {
  folder.Write("a.template.json", HolderTemplate("A", "good.template.json"));
  folder.Write("b.template.json", HolderTemplate("B", "good.template.json"));
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* a = db.LoadTemplate("a.template.json", &error);
  ASSERT_TRUE(a) << error;
  SceneObject* b = db.LoadTemplate("b.template.json", &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(db.LoadTemplate("a.template.json"), a);

  Holder& ha = *a->GetComponent<Holder>();
  Holder& hb = *b->GetComponent<Holder>();
  // Two templates read separately share one prefab, and loading it directly by path gives that
  // same object.
  EXPECT_EQ(ha.prefab.Get(), hb.prefab.Get());
  EXPECT_EQ(ha.prefab.Get(), db.LoadTemplate("good.template.json"));
  EXPECT_EQ(ha.icon.Get(), hb.icon.Get());
  EXPECT_EQ(ha.icon->picture.width, 3);
  EXPECT_EQ(ha.icon->picture.height, 2);
  Settings* settings = db.LoadData<Settings>("settings/main.data.json", &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(ha.settings.Get(), settings);
  EXPECT_EQ(settings->value, 5);

  std::string path;
  EXPECT_TRUE(db.PathOfAsset(*settings, path));
  EXPECT_EQ(path, "settings/main.data.json");
  // The file is loaded and well formed, but the type asked for still has to match what it holds.
  EXPECT_EQ(db.LoadData<OtherSettings>("settings/main.data.json", &error), nullptr);
  EXPECT_NE(error.find("is not a data asset of the type asked for"), std::string::npos) << error;
  EXPECT_EQ(db.LoadPicture("good.template.json", &error), nullptr);
  EXPECT_NE(error.find("\"good.template.json\" is not a picture"), std::string::npos) << error;
}

TEST_F(AssetDatabaseTest, AFailedLoadKeepsNothingItRead) {
  // A needs Good (fine) and, through C, Bad.
  folder.Write("c.template.json", HolderTemplate("C", "bad.template.json"));
  folder.Write("a.template.json", R"({"name": "A", "children": [{"template": "good.template.json"}],
    "components": [{"type": "DbHolder", "prefab": {"asset": "c.template.json"}}]})");
  AssetDatabase db(folder.Root());
  // Loaded before the failure on purpose: c.template.json refers to this file too, and undoing the
  // failed load must not take it away.
  Object* settings = db.Load("settings/main.data.json");
  ASSERT_TRUE(settings);

  std::string error;
  EXPECT_EQ(db.LoadTemplate("a.template.json", &error), nullptr);
  EXPECT_NE(error.find("bad.template.json: Bad: DbHolder.icon: expected a reference to a PictureAsset"),
            std::string::npos)
      << error;
  // good.template.json is valid in itself, yet it must not stay either: a failed load is undone as
  // a whole.
  for (const char* path : {"a.template.json", "c.template.json", "bad.template.json", "good.template.json"}) {
    EXPECT_FALSE(db.IsLoaded(path)) << path;
  }
  // What was loaded before the failed load stays, the same object.
  EXPECT_TRUE(db.IsLoaded("settings/main.data.json"));
  EXPECT_EQ(db.Load("settings/main.data.json"), settings);
  EXPECT_TRUE(db.LoadTemplate("good.template.json"));
}

TEST_F(AssetDatabaseTest, ATemplateMayReferToItself) {
  folder.Write("self.template.json", HolderTemplate("Self", "self.template.json"));
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* self = db.LoadTemplate("self.template.json", &error);
  ASSERT_TRUE(self) << error;
  // The field names the file that is still being read, so it has to end up at the very object
  // being built instead of starting another read.
  EXPECT_EQ(self->GetComponent<Holder>()->prefab.Get(), self);
}

TEST_F(AssetDatabaseTest, PicturesAndSoundsAreCheckedBeforeUse) {
  folder.Write("fake.png", "not a picture at all");
  // One pixel over the limit on one side. A width of 1 keeps the picture tiny, so the side length
  // alone is what gets refused.
  folder.Write("huge.png", Png(1, 8193));
  folder.Write("beep.wav", test_support::WavBytes(1, 16, 8000, {100, -100}));
  // The last argument is the WAV format number that the expected message repeats.
  folder.Write("float.wav", test_support::WavBytes(1, 32, 8000, {0}, 3));
  AssetDatabase db(folder.Root());
  std::string error;
  SoundAsset* beep = db.LoadSound("beep.wav", &error);
  ASSERT_TRUE(beep) << error;
  EXPECT_EQ(beep->Data().samples.size(), 2u);
  EXPECT_EQ(db.LoadSound("float.wav", &error), nullptr);
  EXPECT_EQ(error,
            db.FileName("float.wav") + ": floating point samples (format 3) are not supported; use 8- or 16-bit PCM");
  EXPECT_EQ(db.LoadPicture("fake.png", &error), nullptr);
  EXPECT_EQ(error, db.FileName("fake.png") + ": not a PNG picture");
  EXPECT_EQ(db.LoadPicture("huge.png", &error), nullptr);
  EXPECT_EQ(error, db.FileName("huge.png") + ": the picture is larger than 8192 pixels a side");
}

// What decoding one picture takes is bounded before it is decoded.
TEST_F(AssetDatabaseTest, APictureTooLargeToDecodeIsRefusedNamingTheFile) {
  struct Case {
    std::uint32_t width, height;
    int channels, bitDepth;
    const char* message;  // empty: read
  };
  // The cost is counted as four channels whatever the file has: 8192 x 8192 in grey is 64 MB of
  // samples but 256 MB as RGBA. Sixteen bits double it, so 4096 x 4096 takes 128 MB. The size is
  // rounded up in the message: 4097 x 4096 is just over 64 MB and reads as 65.
  const Case cases[] = {
      {4096, 4096, 4, 16,
       ": the picture (4096 x 4096 16-bit pixels) would take 128 MB to decode, over the 64 MB one "
       "picture may take"},
      {8192, 8192, 1, 8,
       ": the picture (8192 x 8192 pixels) would take 256 MB to decode, over the 64 MB one picture "
       "may take"},
      {4097, 4096, 3, 8,
       ": the picture (4097 x 4096 pixels) would take 65 MB to decode, over the 64 MB one picture "
       "may take"},
      {512, 512, 4, 16, ""},
  };
  for (const Case& c : cases) {
    const std::string path = "big/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    SCOPED_TRACE(path);
    folder.Write(path, ZeroPng(c.width, c.height, c.channels, c.bitDepth));
    // A new database for each case, so that no picture held from an earlier one counts against the
    // next.
    AssetDatabase db(folder.Root());
    std::string error;
    PictureAsset* picture = db.LoadPicture(path, &error);
    if (*c.message) {
      EXPECT_EQ(picture, nullptr);
      EXPECT_EQ(error, db.FileName(path) + c.message);
    } else {
      ASSERT_NE(picture, nullptr) << error;
      EXPECT_EQ(picture->picture.width, static_cast<int>(c.width));
    }
  }
}

// The check lets each picture go once read; what loaded files hold at once is bounded.
TEST_F(AssetDatabaseTest, PicturesHeldAtOnceAreBounded) {
  std::string children;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "big/p" + std::to_string(i) + ".png";
    // 65536000 bytes each, under the 64 MB allowed for one picture. Four make 250 MB, and a fifth
    // would bring the total to 312.5 MB, over the 256 MB for all.
    folder.Write(name, ZeroPng(4096, 4000, 1, 8));  // 62.5 MB each as RGBA
    children += std::string(i ? ", " : "") + R"({"name": "H)" + std::to_string(i) +
                R"(", "components": [{"type": "DbHolder", "icon": {"asset": ")" + name + R"("}}]})";
  }
  folder.Write("holder.template.json", HolderTemplate("Holder", "good.template.json"));
  AssetDatabase db(folder.Root());
  const std::vector<std::string> pictures = {"big/p0.png", "big/p1.png", "big/p2.png", "big/p3.png", "big/p4.png"};
  // all.template.json is not written yet, because it needs the five pictures together and could
  // not pass this check.
  const std::vector<std::string> messages = db.CheckAll();
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);  // bad.template.json
  for (const std::string& p : pictures) EXPECT_FALSE(db.IsLoaded(p)) << p;
  EXPECT_TRUE(db.IsLoaded("icons/dot.png")) << "held by a template the check read";

  folder.Write("all.template.json", R"({"name": "All", "children": [)" + children + "]}");
  std::string error;
  EXPECT_EQ(db.LoadTemplate("all.template.json", &error), nullptr);
  // The first four fit, so the refusal names p4; the four are then let go along with it.
  EXPECT_EQ(error, db.FileName("big/p4.png") +
                       ": the picture (4096 x 4000 pixels) would bring the pictures held at once over 256 MB");
  for (const std::string& p : pictures) EXPECT_FALSE(db.IsLoaded(p)) << p;
}

TEST_F(AssetDatabaseTest, AssetPathsStayInsideTheFolder) {
  AssetDatabase db(folder.Root());
  // Some of these, such as icons//dot.png, would lead to a real file if the system resolved them.
  // They are refused all the same, which leaves an asset one spelling of its path.
  for (const char* path : {"", "../good.template.json", "/good.template.json", "icons//dot.png", "icons/./dot.png",
                           "icons\\dot.png", "icons/"}) {
    std::string error;
    EXPECT_EQ(db.Load(path, &error), nullptr) << path;
    EXPECT_NE(error.find("is not an asset path"), std::string::npos) << error;
  }
  std::string error;
  folder.Write("notes.txt", "hello");
  EXPECT_EQ(db.Load("notes.txt", &error), nullptr);
  EXPECT_NE(error.find("\"notes.txt\" is not an asset: asset file names end in .template.json"), std::string::npos)
      << error;
  // Never a hang on something that is not a plain file.
  ASSERT_EQ(::mkfifo(folder.PathOf("pipe.template.json").c_str(), 0600), 0);
  // The name has a proper ending, so the refusal has to come from the kind of file. Opening a FIFO
  // for reading normally blocks until something opens it for writing.
  EXPECT_EQ(db.Load("pipe.template.json", &error), nullptr);
  EXPECT_EQ(error, db.FileName("pipe.template.json") + ": not a regular file");
}

TEST_F(AssetDatabaseTest, ForgottenAssetsLeaveTheirReferencesAbsent) {
  AssetDatabase db(folder.Root());
  Handle<SceneObject> good = db.LoadTemplate("good.template.json");
  Handle<PictureAsset> dot = db.LoadPicture("icons/dot.png");
  ASSERT_TRUE(good);
  ASSERT_TRUE(dot);
  // A new root makes the database forget what it loaded. The handles outlive the objects and turn
  // false, and paths now start inside icons, hence dot.png below.
  db.SetRoot(folder.Root() + "/icons");
  EXPECT_FALSE(good);
  EXPECT_FALSE(dot);
  EXPECT_TRUE(db.LoadPicture("dot.png"));
}

TEST_F(AssetDatabaseTest, SavedFilesReadBackTheSame) {
  folder.Write("a.template.json", HolderTemplate("A", "good.template.json"));
  AssetDatabase db(folder.Root());
  std::string error;
  SceneObject* a = db.LoadTemplate("a.template.json", &error);
  ASSERT_TRUE(a) << error;
  ASSERT_TRUE(db.SaveTemplate(*a, "copies/a.template.json", &error)) << error;
  Settings* settings = db.LoadData<Settings>("settings/main.data.json");
  ASSERT_TRUE(settings);
  // Changed in memory alone; the 9 goes to a different file from the one it was read from.
  settings->value = 9;
  ASSERT_TRUE(db.SaveData(*settings, "copies/changed.data.json", &error)) << error;
  EXPECT_EQ(folder.Read("copies/changed.data.json"), "{\"type\": \"DbSettings\", \"value\": 9}\n");

  // Starts with nothing loaded, so what it returns comes from the saved files and not from objects
  // that db holds.
  AssetDatabase fresh(folder.Root());
  SceneObject* copy = fresh.LoadTemplate("copies/a.template.json", &error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(copy->GetComponent<Holder>()->prefab.Get(), fresh.LoadTemplate("good.template.json"));
  EXPECT_EQ(fresh.LoadData<Settings>("copies/changed.data.json")->value, 9);
  ASSERT_TRUE(fresh.SaveTemplate(*copy, "copies/again.template.json", &error)) << error;
  // Compares whole texts, so a field dropped or altered on the way through would show as a
  // difference.
  EXPECT_EQ(folder.Read("copies/again.template.json"), folder.Read("copies/a.template.json"));
}

TEST_F(AssetDatabaseTest, CheckAllReportsEachBadFileOnceInPathOrder) {
  // Its one fault is the bad file it refers to, so it leads to the message already given for that
  // file and adds none.
  folder.Write("needs/bad.template.json", HolderTemplate("NeedsBad", "bad.template.json"));
  // No message is expected for this file or for the names beginning with a dot, while sketch.psd
  // is reported as stray.
  folder.Write("readme.md", "notes for people");
  folder.Write(".hidden.template.json", "not read");
  folder.Write(".git/config.template.json", "not read");
  folder.Write("sketch.psd", "a stray file");
  folder.Write("scenes/ok.scene.json", R"({"objects": [{"name": "A"}]})");
  AssetDatabase db(folder.Root());
  const std::vector<std::string> messages = db.CheckAll();
  const std::string bad = db.FileName("bad.template.json") + ": Bad: DbHolder.icon: expected a reference";
  ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
  // bad.template.json, then needs/bad.template.json (the same fault, once), then sketch.psd.
  EXPECT_EQ(messages[0].rfind(bad, 0), 0u) << messages[0];
  EXPECT_EQ(messages[1], db.FileName("sketch.psd") +
                             ": not an asset file: asset file names end in .template.json, .scene.json, .data.json, "
                             ".png, .wav or .ogg");
  // A folder that does not exist has to give a message, since an empty list would read as a folder
  // without faults.
  AssetDatabase missing(folder.PathOf("nowhere"));
  EXPECT_EQ(missing.CheckAll().size(), 1u);
}

}  // namespace
}  // namespace platform
