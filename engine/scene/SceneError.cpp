/*
 * Joins file, object path and field into one message for the base exception and keeps the parts
 * for the accessors.
 */
#include "engine/scene/SceneError.h"

namespace engine::scene {

namespace {
// Empty parts drop out: file a.json, no path and field x give "a.json: field 'x': " and the
// detail.
std::string compose(const std::string& file, const std::string& path, const std::string& field,
                    const std::string& detail) {
    std::string m = file;
    if (!path.empty()) m += ": object '" + path + "'";
    if (!field.empty()) m += (path.empty() ? ": field '" : ", field '") + field + "'";
    m += ": " + detail;
    return m;
}
}  // namespace

// The base is initialized first, so compose reads the arguments before they are moved from.
SceneError::SceneError(std::string file, std::string objectPath, std::string field, std::string detail)
    : std::runtime_error(compose(file, objectPath, field, detail)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      detail_(std::move(detail)) {}

}  // namespace engine::scene
