#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include "files/Paths.h"
#endif

// Sets (or, with nullopt, removes) an environment variable for the life of the object, then puts
// back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
#ifdef _WIN32
        // The program reads its environment wide; an empty value removes the variable.
        ::_wputenv_s(WideFromUtf8(m_name).c_str(), value ? WideFromUtf8(*value).c_str() : L"");
#else
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
#endif
    }
    std::string m_name;
    std::optional<std::string> m_old;
};
