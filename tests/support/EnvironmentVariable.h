#pragma once
// Sets an environment variable for as long as it lives (nullptr removes
// it), then puts back what was there. Child processes started meanwhile
// see the value set.

#include <cstdlib>
#include <string>

namespace zv::test {

class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* variable_name, const char* value) : name(variable_name) {
        const char* previous = std::getenv(name);
        had = previous != nullptr;
        if (had) saved = previous;
        set(value);
    }
    ~EnvironmentVariable() { set(had ? saved.c_str() : nullptr); }

    void set(const char* value) const {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name;
    bool had = false;
    std::string saved;
};

} // namespace zv::test
