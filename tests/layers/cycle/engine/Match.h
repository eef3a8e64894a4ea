#pragma once

#include "menu/Shell.h"
#include "runtime/Clock.h"
