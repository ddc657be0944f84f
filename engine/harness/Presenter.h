#pragma once
// The window interface and the screenshot hook moved below the harness.
#include "engine/platform/Presenter.h"
