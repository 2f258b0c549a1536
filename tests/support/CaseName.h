#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised suite by the "name" member of its parameter.
struct CaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& p) const {
        return std::string(p.param.name);
    }
};
