#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cf {

enum class StoreTrouble { None, DiskFull, CannotSave };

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

    // Every set between begin and commit reaches the file as one write: a crash keeps all of
    // them or none. Reads in between see the sets. Not nested: Data joins nested groups.
    virtual void begin() {}
    virtual void commit() {}

    // Why the newest writes are not in the file yet, for a notice the player sees. A store with
    // trouble keeps what it could not write and tries again with every later write.
    virtual StoreTrouble trouble() const { return StoreTrouble::None; }
    // True once this store moved a damaged save aside and started anew.
    virtual bool movedAside() const { return false; }

    // Called after every write that reached the file, for a platform that must copy the file on
    // to lasting storage itself (the browser's data folder lives in memory until then).
    void SetOnSaved(std::function<void()> hook) { onSaved = std::move(hook); }

protected:
    void Saved() const {
        if (onSaved) onSaved();
    }

private:
    std::function<void()> onSaved;
};

// The store cannot be opened at all (an unwritable or missing folder, a path that is a folder).
// A damaged file is not this error: it is moved aside and the store starts empty.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cf
