// The font rasteriser compiled into the font fuzzer, so that coverage and
// AddressSanitizer see inside it; its definitions take the place of the
// system library's in that one program.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
