/* Whether this machine runs a Windows program of the tool chain's kind (see Target32.cmake). */
#include <stdio.h>

int main(void) {
    puts("probe ran");
    return 0;
}
