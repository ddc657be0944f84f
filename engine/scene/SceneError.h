#pragma once
// The error of a content file that cannot be built: the message names the
// file (and the file that used it, for a template), the object path inside
// the built tree and the field, then says what is wrong.
#include <stdexcept>
#include <string>

namespace engine::scene {

struct SceneError : std::runtime_error {
    SceneError(std::string file, std::string objectPath, std::string field, std::string detail);

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }  // empty for file-level errors
    const std::string& field() const { return field_; }            // empty when no field is at fault
    const std::string& detail() const { return detail_; }

private:
    std::string file_, objectPath_, field_, detail_;
};

}  // namespace engine::scene
