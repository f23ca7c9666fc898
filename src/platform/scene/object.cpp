/*
 * Gives each object, copies included, a life record of its own and marks it dead on destruction,
 * so handles that outlast the object test absent.
 */
#include "platform/scene/object.h"

#include "platform/log.h"

namespace platform {

Object::Object() : life_(std::make_shared<ObjectLife>()) {}
Object::Object(std::string name) : life_(std::make_shared<ObjectLife>()), name_(std::move(name)) {}
Object::Object(const Object& other) : life_(std::make_shared<ObjectLife>()), name_(other.name_) {}
Object::~Object() { life_->alive = false; }

std::string LogContextName(const Object& object) { return object.DebugName(); }

}  // namespace platform
