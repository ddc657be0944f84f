#pragma once
// Small geometry helpers shared by the UI components.
#include "engine/core/Math.h"

namespace engine {

class Transform;

// Turns a plain transform into a rectangle without moving it.
void ensureRect(Transform& t);
// Setters that leave the transform's version alone when nothing changes, so
// layout passes that find the same answer do not look like changes.
void setAnchorsIfChanged(Transform& t, Vec2 mn, Vec2 mx);
void setAnchoredPositionIfChanged(Transform& t, Vec2 p);
void setSizeDeltaIfChanged(Transform& t, Vec2 s);
void setSizeIfChanged(Transform& t, Vec2 s);
void setPivotIfChanged(Transform& t, Vec2 p);
Rect intersect(const Rect& a, const Rect& b);
bool nearlyEqual(float a, float b);
bool nearlyEqual(Vec2 a, Vec2 b);

}  // namespace engine
