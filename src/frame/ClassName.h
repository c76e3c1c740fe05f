// The plain class name of a type ("WenloSoft::ObjectPoolManager" -> "ObjectPoolManager"): the
// name a scene singleton's object gets and the default asset name of an archive singleton.
#pragma once

#include <string>
#include <typeinfo>

namespace WenloSoft {

// Demangles a type name and keeps the part after the last "::" outside template arguments.
std::string PlainClassName(const std::type_info& type);

template <class T>
const std::string& ClassNameOf() {
  static const std::string name = PlainClassName(typeid(T));
  return name;
}

}  // namespace WenloSoft
