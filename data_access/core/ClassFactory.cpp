/*
 * Keeps one process-wide table from class identifier to class name and creator function, filled by
 * Register and read by Create and ClassNameOf through Find. Both sides pass the identifier through
 * Normalize, so a request may spell it differently from the registration. A null creator marks a
 * class that has a name but cannot be made here.
 */
#include "ClassFactory.h"

#include <cctype>
#include <map>
#include <stdexcept>

#include "Error.h"

namespace nimbrel {

constexpr char kSource[] = "ClassFactory";

struct ClassFactory::Entry {
  std::string class_name;
  Creator creator = nullptr;
};

struct ClassFactory::Registry {
  // Find hands out pointers into this map; its nodes stay where they are when later entries are
  // added, and nothing here removes one.
  std::map<std::string, Entry, std::less<>> by_clsid;
};

ClassFactory& ClassFactory::Instance() {
  static ClassFactory factory;
  return factory;
}

ClassFactory::Registry& ClassFactory::Entries() const {
  // Built on first use, so that registrations of any file at load find it.
  static Registry registry;
  return registry;
}

std::string ClassFactory::Normalize(std::string_view clsid) {
  while (!clsid.empty() && std::isspace(static_cast<unsigned char>(clsid.front()))) clsid.remove_prefix(1);
  while (!clsid.empty() && std::isspace(static_cast<unsigned char>(clsid.back()))) clsid.remove_suffix(1);
  // Runs after the trimming, so " {0c84daca} " becomes "0C84DACA"; a brace without its partner is
  // kept as part of the key.
  if (clsid.size() >= 2 && clsid.front() == '{' && clsid.back() == '}') clsid = clsid.substr(1, clsid.size() - 2);
  std::string out(clsid);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void ClassFactory::Register(std::string_view clsid, std::string_view class_name, Creator creator) {
  // On a duplicate, emplace leaves the existing entry untouched, so `it` points at the earlier
  // registration and the message can name both classes.
  auto [it, added] = Entries().by_clsid.emplace(Normalize(clsid), Entry{std::string(class_name), creator});
  if (!added) {
    throw std::logic_error("class identifier " + it->first + " registered twice (" + it->second.class_name +
                           ", " + std::string(class_name) + ")");
  }
}

const ClassFactory::Entry* ClassFactory::Find(std::string_view clsid) const {
  const auto& map = Entries().by_clsid;
  auto it = map.find(Normalize(clsid));
  return it == map.end() ? nullptr : &it->second;
}

std::string ClassFactory::ClassNameOf(std::string_view clsid) const {
  const Entry* e = Find(clsid);
  return e ? e->class_name : std::string();
}

std::shared_ptr<ComObject> ClassFactory::Create(std::string_view clsid) const {
  const Entry* e = Find(clsid);
  if (e == nullptr) {
    throw Error(kCannotCreateObject, kSource,
                "ActiveX component can't create object: no class is registered as {" + Normalize(clsid) + "}");
  }
  if (e->creator == nullptr) {
    throw Error(kCannotCreateObject, kSource,
                "ActiveX component can't create object: " + e->class_name +
                    " is not creatable; it comes from a record set's CurrentObject");
  }
  return e->creator();
}

void ClassFactory::RaiseWrongType(std::string_view clsid, std::string_view class_name) {
  throw Error(err::kTypeMismatch, kSource,
              "Type mismatch: {" + Normalize(clsid) + "} creates " + std::string(class_name));
}

}  // namespace nimbrel
