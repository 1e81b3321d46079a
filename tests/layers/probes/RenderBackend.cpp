#include "render/sdl/SdlRenderer.h"
