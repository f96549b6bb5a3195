/*
 * Runs `orvia::app_main` and returns its result as the exit status.
 */
#include "app/run.h"

int main() { return orvia::app_main(); }
