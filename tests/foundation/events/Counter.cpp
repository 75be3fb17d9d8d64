/*
 * Registers Counter's methods so that content can call them by name.
 */
#include "Counter.h"

#include "engine/core/Reflection.h"

QUORVEL_TYPE_NAMED(Counter, "TestCounter") {
    type.Base<engine::Asset>().Method<&Counter::Hit>("Hit").Method<&Counter::Add>("Add");
}
