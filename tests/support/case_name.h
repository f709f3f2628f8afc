#pragma once

#include <gtest/gtest.h>

#include <string>

namespace lumetra::test {

// Names the cases of a parameterised test after their `name`.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return std::string(test.param.name);
    }
};

} // namespace lumetra::test
