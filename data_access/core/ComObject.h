#pragma once
// ComObject: the common base of every public class of the library that other
// programs create by class identifier (ClassFactory.h) or receive from a
// record set's CurrentObject. It only names the class; objects are shared
// through std::shared_ptr and end when the last holder lets go. A nullptr
// stands for "Nothing".

#include <string_view>

namespace nimbrel {

class ComObject {
 public:
  virtual ~ComObject() = default;
  // The class's name as other programs know it ("cADM_ASSOCset").
  virtual std::string_view ClassName() const noexcept = 0;

 protected:
  ComObject() = default;
  ComObject(const ComObject&) = default;
  ComObject& operator=(const ComObject&) = default;
};

}  // namespace nimbrel
