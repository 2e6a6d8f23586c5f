/*
 * Chooses the store from the settings: PostgreSQL when the configured kind is postgresql, and the
 * SQLite file for any other kind.
 */
#include "server/store.hpp"

#include "server/postgres_store.hpp"
#include "server/sqlite_store.hpp"

namespace vimbo::server {

std::unique_ptr<ScoreStore> open_store(const Config& config) {
    if (config.storage == StorageKind::postgresql) {
        return std::make_unique<PostgresStore>(config.postgresql, config.postgresql_connections);
    }
    return std::make_unique<SqliteStore>(config.sqlite_file);
}

}  // namespace vimbo::server
