// The picture decoder compiled into the png fuzzer, so that coverage and
// AddressSanitizer see inside it; its definitions take the place of the
// system library's in that one program.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
