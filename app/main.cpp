/*
 * Passes the command line to RunGame, whose result becomes the exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv) { return corner::RunGame(argc, argv); }
