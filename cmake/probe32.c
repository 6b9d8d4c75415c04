/* Builds only with a 32-bit compiler and 32-bit zlib; exits with 0 only where such a
   program runs. */
#include <zlib.h>

int main(void) { return sizeof(void*) == 4 && zlibVersion()[0] != '\0' ? 0 : 1; }
