#pragma once
// Moved to the base module; kept so that open changes still build until their includes follow.
#include "engine/base/Math.h"
