// JSON form of the UI's enumerations: written as their names ("Filled"), read from the name or
// from the number. Used by the serialized fields of the UI and animation components.
//
//   namespace Engine { ENGINE_JSON_ENUM(ImageType, {{ImageType::Simple, "Simple"}, ...}) }
//   ENGINE_JSON_ENUM_NAME(Engine::ImageType)        // at global scope, after the namespace
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/json/Json.h"

// Gives an enumeration its JSON conversions and a strict ReadScalar, both built from one name
// table. The table is variadic because the commas inside its braces would otherwise split it into
// several macro arguments. ReadScalar matches names exactly and accepts an integer only if a
// listed enumerator has that value: with {ImageType::Simple, "Simple"}, the text "Simple" is read
// but "simple" is refused. On a refusal it answers false and leaves out as it was, whereas the
// library's own conversion falls back to the first table entry.
#define ENGINE_JSON_ENUM(Type, ...)                                   \
  NLOHMANN_JSON_SERIALIZE_ENUM(Type, __VA_ARGS__)                     \
  inline bool ReadScalar(const ::Engine::Json::Value& v, Type& out) { \
    static const std::pair<Type, const char*> table[] = __VA_ARGS__;  \
    if (v.is_string()) {                                              \
      const auto& text = v.get_ref<const std::string&>();             \
      for (const auto& entry : table)                                 \
        if (text == entry.second) {                                   \
          out = entry.first;                                          \
          return true;                                                \
        }                                                             \
      return false;                                                   \
    }                                                                 \
    if (v.is_number_integer()) {                                      \
      const auto number = v.get<int64_t>();                           \
      for (const auto& entry : table)                                 \
        if (static_cast<int64_t>(entry.first) == number) {            \
          out = entry.first;                                          \
          return true;                                                \
        }                                                             \
    }                                                                 \
    return false;                                                     \
  }

// Specializes ScalarName with the phrase that describes the values expected for this type. #Type
// keeps the argument as spelled, so Engine::ImageType gives "the name of a Engine::ImageType
// value". The specialization must be seen before anything uses ScalarName for the type.
#define ENGINE_JSON_ENUM_NAME(Type)                                       \
  namespace Engine::Json::detail {                                        \
  template <>                                                             \
  struct ScalarName<Type> {                                               \
    static constexpr const char* value = "the name of a " #Type " value"; \
  };                                                                      \
  }
