/* A program run on its own writes its observations to its standard output. */
#include "observe.h"

FILE* observation_stream(void) {
    return stdout;
}
