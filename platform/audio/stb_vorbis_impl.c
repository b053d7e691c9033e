/* The Ogg Vorbis decoder's implementation, compiled once for the whole program. */
#include <stb/stb_vorbis.h>
