/*
 * Checks that asking for a type's static constructor to be run fails with one fixed error message.
 * It is asked both through the static utility, with a type and optional arguments, and through the
 * generic helper, with an object.
 */
#include "utilities/static_utility.h"

#include <gtest/gtest.h>

#include <string>

#include "utilities/generic_extensions.h"

namespace {

using Hypercasual::Assistance::GenericExtensions;
using Hypercasual::Assistance::UTILITY::StaticUtility;

constexpr const char* MESSAGE =
    "There is some kind of problem. Not a problem to call base class static constructor though. Weird.";

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};

// Returns the error's text for comparison, or a marker text when nothing is thrown. An exception
// of another type passes through and fails the test.
template <class F>
std::string MessageOf(F&& call) {
  try {
    call();
  } catch (const platform::NotImplementedError& error) {
    return error.what();
  }
  return "no error";
}

TEST(StaticUtilityTest, StaticConstructorCallsFailWithTheNotImplementedError) {
  EXPECT_EQ(MessageOf([] { StaticUtility::InvokeStaticConstructor(typeid(Derived)); }), MESSAGE);
  EXPECT_EQ(MessageOf([] {
              StaticUtility::InvokeStaticConstructor(typeid(int), {std::any(3), std::any(2.5)});
            }),
            MESSAGE);

  Derived derived;
  // Covers a call through a base reference to a derived object.
  const Base& asBase = derived;
  EXPECT_EQ(MessageOf([&] { GenericExtensions::InvokeStaticConstructor(asBase); }), MESSAGE);
  EXPECT_EQ(MessageOf([&] { GenericExtensions::InvokeStaticConstructor(derived, 1, std::string("two")); }), MESSAGE);
}

}  // namespace
