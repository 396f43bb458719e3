#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/store/Store.h"

namespace cf {

// Passes everything to a real store and calls `committed` after each write the store has
// acknowledged (a set outside a group, a group's commit): where a crash test cuts the game off.
class CommitWatch final : public Store {
public:
    CommitWatch(std::unique_ptr<Store> inner, std::function<void()> committed)
        : inner(std::move(inner)), committed(std::move(committed)) {}

    int getInt(std::string_view key, int defaultValue) const override {
        return inner->getInt(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override {
        inner->setInt(key, value);
        Written();
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        return inner->getFloat(key, defaultValue);
    }
    void setFloat(std::string_view key, float value) override {
        inner->setFloat(key, value);
        Written();
    }
    bool has(std::string_view key) const override { return inner->has(key); }
    void deleteAll() override {
        inner->deleteAll();
        Written();
    }
    void flush() override { inner->flush(); }
    void begin() override {
        inner->begin();
        grouping = true;
    }
    void commit() override {
        inner->commit();
        grouping = false;
        Written();
    }
    StoreTrouble trouble() const override { return inner->trouble(); }
    bool movedAside() const override { return inner->movedAside(); }

private:
    void Written() {
        if (!grouping) committed();
    }

    std::unique_ptr<Store> inner;
    std::function<void()> committed;
    bool grouping = false;
};

}  // namespace cf
