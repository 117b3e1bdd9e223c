#include "platform/Component.h"
