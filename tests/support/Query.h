#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace cf {

// Runs sql on a connection of our own, as a tool outside the game would; returns the first
// column of the first row, or SQLite's error.
inline std::string Query(const std::filesystem::path& path, const char* sql) {
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
        result = sqlite3_errmsg(database);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return result;
}

}  // namespace cf
