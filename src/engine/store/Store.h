#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cf {

// Integers and floats saved under string keys, surviving restarts. Integers and floats are kept
// apart: a key holds one or the other, and reading it as the other kind gives the default.
// Main thread only.
class Store {
public:
    virtual ~Store() = default;

    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual float getFloat(std::string_view key, float defaultValue) const = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool has(std::string_view key) const = 0;
    virtual void deleteAll() = 0;
    // Makes everything written so far durable in the main file now instead of when the store
    // decides to.
    virtual void flush() = 0;
};

// The store cannot be opened at all (an unwritable or missing folder, a path that is a folder).
// A damaged file is not this error: it is moved aside and the store starts empty.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cf
