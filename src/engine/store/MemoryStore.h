#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/Store.h"

namespace cf {

// A store that lives as long as the object: headless runs without a data folder, and tests.
class MemoryStore final : public Store {
public:
    int getInt(std::string_view key, int defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setFloat(std::string_view key, float value) override;
    bool has(std::string_view key) const override;
    void deleteAll() override;
    void flush() override {}

    // How many keys are held: lets a test see that nothing was written.
    size_t size() const { return entries.size(); }

private:
    std::map<std::string, std::variant<int, float>, std::less<>> entries;
};

}  // namespace cf
