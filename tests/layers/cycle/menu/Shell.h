#pragma once

#include "engine/Match.h"
