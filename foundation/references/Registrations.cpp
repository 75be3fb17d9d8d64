// Content names of the reference kinds a CompRef field may hold.
#include "foundation/references/CompRef.h"

QUORVEL_ENUM(quorvel::Runtime::RefrenceType, {{"DirectReference", 0}, {"LinkReference", 1}});
