#pragma once
// ClassFactory: creation of the library's public classes by class
// identifier, as other programs and the rule library create them. Each class
// file registers its class once, at load, with a ClassRegistration; classes
// that other programs may not create register without a creator, so that a
// request for one is refused by name rather than as unknown.
//
// Identifiers are GUID texts, accepted in any case, with or without braces.
// Create returns a new object that the caller owns (shared); CreateAs checks
// that the object is of the type asked for.
//
// Errors (nimbrel::Error, source "ClassFactory"): 429 ("ActiveX component
// can't create object") for an identifier that names no class or a class
// that is not creatable; 13 (type mismatch) from CreateAs when the class is
// not the type asked for. Registering one identifier twice is a programming
// error and throws std::logic_error at load.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ComObject.h"

namespace nimbrel {

constexpr int32_t kCannotCreateObject = 429;

class ClassFactory {
 public:
  using Creator = std::shared_ptr<ComObject> (*)();

  static ClassFactory& Instance();

  // creator nullptr: the class exists but is not creatable.
  void Register(std::string_view clsid, std::string_view class_name, Creator creator);
  std::shared_ptr<ComObject> Create(std::string_view clsid) const;
  // The class name registered under an identifier; "" when none.
  std::string ClassNameOf(std::string_view clsid) const;

  template <class T>
  std::shared_ptr<T> CreateAs(std::string_view clsid) const {
    auto obj = Create(clsid);
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (!typed) RaiseWrongType(clsid, obj->ClassName());
    return typed;
  }

  // The canonical form of an identifier: upper case, no braces.
  static std::string Normalize(std::string_view clsid);

 private:
  ClassFactory() = default;
  [[noreturn]] static void RaiseWrongType(std::string_view clsid, std::string_view class_name);
  struct Entry;
  const Entry* Find(std::string_view clsid) const;
  struct Registry;
  Registry& Entries() const;
};

// One per class file, at namespace scope:
//   const ClassRegistration kRegistration{"0C84DACA-...", "cADM_ASSOCset", &CreateObject<cADM_ASSOCset>};
struct ClassRegistration {
  ClassRegistration(std::string_view clsid, std::string_view class_name, ClassFactory::Creator creator) {
    ClassFactory::Instance().Register(clsid, class_name, creator);
  }
};

template <class T>
std::shared_ptr<ComObject> CreateObject() {
  return std::make_shared<T>();
}

}  // namespace nimbrel
