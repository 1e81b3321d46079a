#include "physics/box2d/BodyNative.h"
