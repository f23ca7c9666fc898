// stb's implementations, compiled only where no stb library is linked (the
// browser build); the desktop takes them from Debian's libstb.
#if defined(LOGJAM_STB_IMPLEMENTATION)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#endif
