#include "services/local/SavedGameStore.h"
