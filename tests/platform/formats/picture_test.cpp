#include "platform/formats/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

// Found by fuzzing: an 89-byte file whose second IDAT chunk declares about
// 1.2 GB made the decoder ask for 2 GB before finding the file short.
TEST(PictureTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  std::ifstream in(
      std::string(LOGJAM_SOURCE_DIR) + "/fuzz/regressions/png/idat-length-beyond-the-file-asked-for-2GB.png",
      std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 89u);
  Picture picture;
  std::string error;
  EXPECT_FALSE(
      Picture::LoadPngFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, error));
  EXPECT_EQ(error, "a chunk runs past the end of the file");
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace platform
