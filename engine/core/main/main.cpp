// The program entry point of games built on the engine. The game plugs in through the
// callback table (its static initialiser registers onMain) and never writes its own main.
#include "engine/core/entry_point.h"

int main(int argc, char** argv) { return KEZ::programMain(argc, argv); }
