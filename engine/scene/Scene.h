#pragma once
// The scene-data module in one include: content root and text resources,
// sprite and clip registries, scene and template loading, its error type.
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
