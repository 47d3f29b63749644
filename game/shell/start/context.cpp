#include "game/shell/start/context.h"

gcContext::gcContext() { windowManager.strings = &stringTable; }

// The game goes first: it listens to the message bus and points into the other services.
gcContext::~gcContext() { game.reset(); }
