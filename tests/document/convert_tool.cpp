/*
 * Process entry point that passes the command line to slatewiseConvert and exits with its result.
 */
#include "convert.h"

int main(int argc, char **argv) {
    return slatewiseConvert(argc, argv);
}
