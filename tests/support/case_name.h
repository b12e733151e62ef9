// Names each case of a parameterised test after the `name` field of its parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace glyphdot::testkit {

struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

}  // namespace glyphdot::testkit
