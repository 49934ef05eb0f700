/*
 * Checks that both stores opened at start-up, and throws std::runtime_error naming the first
 * missing store's file and path.
 */
#include "window/RequireOpenStores.h"

#include "data/GameEntry.h"

#include <stdexcept>

namespace window {

void RequireOpenStores(const Form& form)
{
    const FormState& state = form.state;
    // The database is opened first: when it failed, the collection was never tried.
    std::string description;
    std::string file;
    // A null game_db is reported even when the collection is also null.
    if (!state.game_db) {
        description = "The game database";
        file = data::GAME_DATABASE_FILE;
    } else if (!state.collection) {
        description = "The collection file";
        file = data::COLLECTION_FILE;
    } else {
        return;
    }
    // For example, app_dir "C:/g/" followed by the database file name.
    throw std::runtime_error(description + " \"" + state.app_dir + file
        + "\" could not be opened when the program started, so this cannot be done. Remove the cause shown then and "
          "restart the program; no file has been changed.");
}

} // namespace window
