#include "audio/vorbis/OggClipReader.h"
