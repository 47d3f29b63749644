/*
 * Defines the one callback table, value-initialised so every record starts out unregistered.
 */
#include "engine/core/callbacks.h"

KS_APP_CALLBACKS gApp{};
