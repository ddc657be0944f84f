#pragma once
// Scenes and templates from content files (format: docs/content-format.md).
//
// A file is built whole with awakening held: every object, every field, then
// every reference; only then do creation and enable hooks run, in file
// order. A file that fails to build leaves nothing behind.
#include <filesystem>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine::scene {

// SceneManager's loader for content/scenes/<name>.json (set on the running
// engine; each new engine needs it again).
void installSceneLoader();

// Builds content/templates/<path>.json under parent (null: a root of the
// active scene). With worldPositionStays the template root's placement is
// taken as world placement, else as local under parent. Under an active
// parent the creation and enable hooks of the copy run during the call;
// under an inactive one at its activation. Null, with an error logged, on
// failure.
GameObject* instantiate(std::string_view templatePath, GameObject* parent, bool worldPositionStays = false);

// A copy of a live object that was built from a content file: its part of
// the file is built again, each object takes its original's transform and
// active state, references inside the copied subtree point into the copy and
// references that leave it point where the original's point. Objects and
// components added at run time are not copied. Null, with an error logged,
// when the object did not come from a file.
GameObject* instantiate(const GameObject& original, GameObject* parent);

// Builds a scene or template file into a scratch scene and drops it; throws
// SceneError on the first fault. Runs with a temporary engine when none runs.
void validateFile(const std::filesystem::path& file);

}  // namespace engine::scene
